/*
 * Shares through the browser when it reports that it can, asked afresh on each call, and otherwise
 * through the chooser.
 */
#include "platform/web/web_share.h"

extern "C" {
int lifesim_can_share();
void lifesim_share(const char* title, const char* text);
int lifesim_copy(const char* text);
}

namespace platform::web {

WebShareSheet::WebShareSheet(Opener& opener, Logger& log) : chooser_(opener, log) {
  // Turns lifesim_copy's int into the chooser's bool: nonzero is true.
  chooser_.SetClipboard([](const std::string& text) { return lifesim_copy(text.c_str()) != 0; });
}

void WebShareSheet::Share(const platform::Share& share) {
  if (lifesim_can_share()) {
    lifesim_share(share.subject.c_str(), share.text.c_str());
    return;
  }
  chooser_.Share(share);
}

}  // namespace platform::web
