/*
 * Rewrites a requested address to its web form, tests the result and asks the browser for a tab. A
 * refusal at either point is logged and queued; failure() shows the oldest until DismissFailure
 * drops it.
 */
#include "platform/web/web_opener.h"

#include "platform/address.h"

extern "C" int lifesim_open(const char* address);

namespace platform::web {

WebOpener::WebOpener(Logger& log, std::vector<DesktopOpener::WebForm> webForms)
    : log_(log), webForms_(std::move(webForms)) {}

void WebOpener::Open(const std::string& requested) {
  std::string address = requested;
  // The first matching prefix wins, so list order matters; an empty one would match everything.
  // With prefix "ab:" and replacement "cd/", "ab:x" becomes "cd/x".
  for (const auto& form : webForms_) {
    if (!form.prefix.empty() && requested.rfind(form.prefix, 0) == 0) {
      address = form.replacement + requested.substr(form.prefix.size());
      break;
    }
  }
  if (std::string why = WhyNotAnAddress(address); !why.empty()) {
    log_.Warning("not opening \"" + address + "\": " + why);
    failures_.push_back({address, "It is not an address: " + why + "."});
    return;
  }
  if (!lifesim_open(address.c_str())) {
    log_.Warning("the browser did not open a tab for " + address);
    failures_.push_back({address, "The browser did not open a new tab for it (pop-ups blocked?)."});
  }
}

std::optional<DesktopOpener::Failure> WebOpener::failure() const {
  if (failures_.empty()) return std::nullopt;
  return failures_.front();
}

void WebOpener::DismissFailure() {
  if (!failures_.empty()) failures_.pop_front();
}

}  // namespace platform::web
