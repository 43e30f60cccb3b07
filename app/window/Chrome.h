#pragma once
// What the window draws over the game that is not the game's own: the
// advertising stand-in's banner and full-screen adverts, and the share
// chooser. It is a small element tree of its own, drawn by the same renderer
// after the game's tree and hit-tested before it, so its overlays cover the
// game exactly as the game's own overlays do.
#include <functional>
#include <string>

#include "platform/desktop_share.h"
#include "platform/network_ads.h"
#include "platform/ui.h"

namespace window {

class Chrome {
 public:
  struct Actions {
    std::function<void()> closeAdvert;
    std::function<void(platform::DesktopShareSheet::Choice)> chooseShare;
    std::function<void()> dismissShare;
  };

  explicit Chrome(Actions actions);

  // Brings the chrome up to date with what covers the game now.
  void Update(const platform::ads::NetworkSdk::Overlay& overlay, const platform::ads::NetworkSdk::Banner& banner,
              const platform::Share* share);

  platform::ui::Tree& ui() { return ui_; }
  // Clicks the chrome's button at a logical point, if there is one.
  void ClickAt(float x, float y);
  // Runs one of the chrome's buttons by its binding.
  void Press(const std::string& handler, const std::string& arg);
  // Escape: closes the share chooser, or an advert that may be closed.
  // False when there was nothing to close, so the game may have the key.
  bool Escape();

 private:
  platform::ui::Tree ui_;
  Actions actions_;
  platform::ui::Element* banner_ = nullptr;
  platform::ui::Element* advert_ = nullptr;
  platform::ui::Element* advertKind_ = nullptr;
  platform::ui::Element* advertCountdown_ = nullptr;
  platform::ui::Element* advertClose_ = nullptr;
  platform::ui::Element* share_ = nullptr;
  platform::ui::Element* shareTitle_ = nullptr;
  platform::ui::Element* shareText_ = nullptr;
};

}  // namespace window
