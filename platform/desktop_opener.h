#pragma once
// Opens an address with the desktop's own handler (xdg-open), started
// directly with the address as its one argument: no shell ever sees it, so
// no character of the address can run a command.
#include <string>

#include "platform/log.h"
#include "platform/services.h"

namespace platform {

class DesktopOpener : public Opener {
 public:
  // `program` is looked up on PATH; tests pass a handler of their own.
  explicit DesktopOpener(Logger& log, std::string program = "xdg-open");

  // Refuses, with a log line saying why, what is empty or not an address.
  // Returns at once: the handler is not waited for, only its start.
  void Open(const std::string& address) override;

 private:
  Logger& log_;
  std::string program_;
};

}  // namespace platform
