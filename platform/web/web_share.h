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
  // The chooser of the browsers without a share sheet of their own, as the
  // desktop's share sheet offers it (see DesktopShareSheet).
  const platform::Share* current() const { return chooser_.current(); }
  void Choose(DesktopShareSheet::Choice choice) { chooser_.Choose(choice); }
  void Dismiss() { chooser_.Dismiss(); }

 private:
  DesktopShareSheet chooser_;
};

}  // namespace platform::web
