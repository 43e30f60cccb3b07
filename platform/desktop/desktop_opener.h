#pragma once
// Opens an address with the desktop's own handler (xdg-open), started
// directly with the address as its one argument: no shell ever sees it, so
// no character of the address can run a command.
//
// The handler is watched until it ends, on a thread of its own, because it
// may run as long as the browser it starts. When it cannot be started or
// ends with a failure, the failure waits here, in plain words, until the
// window has told the player (and offered to copy the address).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/services.h"

namespace platform {

class DesktopOpener : public Opener {
 public:
  // An address that starts with `prefix` is opened as `replacement` followed
  // by the rest of it: the store app's market: form, which no desktop
  // handles, becomes the store's web page.
  struct WebForm {
    std::string prefix;
    std::string replacement;
  };
  // An address that could not be opened, and why, for the player.
  struct Failure {
    std::string address;  // as it was handed to the desktop (its web form)
    std::string why;
  };

  // `program` is looked up on PATH; tests pass a handler of their own.
  explicit DesktopOpener(Logger& log, std::vector<WebForm> webForms = {}, std::string program = "xdg-open");
  // Handlers still running are left to run; their outcome is no longer told.
  ~DesktopOpener() override;
  DesktopOpener(const DesktopOpener&) = delete;
  DesktopOpener& operator=(const DesktopOpener&) = delete;

  // Refuses what is empty or not an address, and otherwise starts the
  // handler. Returns at once: the handler's outcome arrives later.
  void Open(const std::string& address) override;

  // The oldest failure the player has not been told of yet. Safe from any thread.
  std::optional<Failure> failure() const;
  // The player has seen the oldest failure.
  void DismissFailure();
  // Called, on the watching thread, each time a failure arrives, so that a
  // window waiting for events can wake up and tell the player.
  void OnFailure(std::function<void()> wake);
  // Blocks until every handler started so far has ended (tests).
  void WaitForHandlers();

  // The address as it is handed to the desktop: its web form, if it has one.
  std::string WebAddress(const std::string& address) const;

 private:
  struct Shared;
  void Fail(const std::string& address, const std::string& why, const std::string& detail);

  std::vector<WebForm> webForms_;
  std::string program_;
  std::shared_ptr<Shared> shared_;
};

}  // namespace platform
