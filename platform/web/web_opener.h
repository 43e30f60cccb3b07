#pragma once
// The browser's opener: an address opens in a new tab, from the player's
// click (a browser lets a page open a tab only just after one). The store
// app's market: addresses open as the store's web page, as on the desktop.
// A tab the browser refused is told to the player as the desktop tells a
// handler that failed.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/desktop_opener.h"
#include "platform/log.h"
#include "platform/services.h"

namespace platform::web {

class WebOpener : public Opener {
 public:
  WebOpener(Logger& log, std::vector<DesktopOpener::WebForm> webForms);

  void Open(const std::string& address) override;
  // The oldest refusal the player has not been told of yet.
  std::optional<DesktopOpener::Failure> failure() const;
  void DismissFailure();

 private:
  Logger& log_;
  std::vector<DesktopOpener::WebForm> webForms_;
  std::deque<DesktopOpener::Failure> failures_;
};

}  // namespace platform::web
