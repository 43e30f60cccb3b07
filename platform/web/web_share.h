#pragma once
// The browser's share sheet: the browser's own (the Web Share API) where
// it has one; elsewhere the desktop's chooser, whose copy goes to the
// browser's clipboard and whose e-mail opens a mailto: address.
#include <string>

#include "platform/desktop/desktop_share.h"
#include "platform/log.h"
#include "platform/services.h"

namespace platform::web {

class WebShareSheet : public ShareSheet {
 public:
  WebShareSheet(Opener& opener, Logger& log);
  void Share(const platform::Share& share) override;
  // The chooser of the browsers without a share sheet of their own.
  DesktopShareSheet& chooser() { return chooser_; }

 private:
  DesktopShareSheet chooser_;
};

}  // namespace platform::web
