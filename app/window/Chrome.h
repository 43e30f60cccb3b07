#pragma once
// What the window draws over the game that is not the game's own: the
// advertising stand-in's banner and full-screen adverts, the share chooser,
// and the notice that an address could not be opened. It is a small element
// tree of its own, drawn by the same renderer after the game's tree and
// hit-tested before it, so its overlays cover the game exactly as the game's
// own overlays do. The banner covers nothing: while it shows, it takes a
// strip of its own above (or below) the game's screen (ViewFor).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/window/View.h"
#include "platform/desktop/desktop_opener.h"
#include "platform/desktop/desktop_share.h"
#include "platform/ads/network_ads.h"
#include "platform/ui.h"

namespace window {

class Chrome {
 public:
  struct Actions {
    std::function<void()> closeAdvert;
    std::function<void(platform::DesktopShareSheet::Choice)> chooseShare;
    std::function<void()> dismissShare;
    // The address of the notice that it could not be opened: copy it, or only close the notice.
    std::function<void(const std::string&)> copyAddress;
    std::function<void()> dismissFailure;
  };

  // What covers the game now.
  struct State {
    platform::ads::NetworkSdk::Overlay advert;
    platform::ads::NetworkSdk::Banner banner;
    const platform::Share* share = nullptr;
    std::optional<platform::DesktopOpener::Failure> failure;
  };

  // `tips` are the game's tips, one shown in turn each time a rewarded video
  // plays; without any the video says what it stands in for.
  explicit Chrome(Actions actions, std::vector<std::string> tips = {});

  // Brings the chrome up to date with what covers the game now.
  void Update(const State& state);

  // How the game's screen and the chrome lie in an output of that size:
  // with the strip a shown banner takes.
  View ViewFor(int pixelWidth, int pixelHeight) const { return View(pixelWidth, pixelHeight, strips_); }

  platform::ui::Tree& ui() { return ui_; }
  const platform::ui::Tree& ui() const { return ui_; }
  // Clicks the chrome's button at a logical point, if there is one.
  void ClickAt(float x, float y);
  // Runs one of the chrome's buttons by its binding.
  void Press(const std::string& handler, const std::string& arg);
  // Escape: closes the notice, the share chooser, or an advert that may be
  // closed. False when there was nothing to close, so the game may have the key.
  bool Escape();

 private:
  void Backdrop(platform::ui::Element& e);

  platform::ui::Tree ui_;
  Actions actions_;
  Strips strips_;
  platform::ui::Element* banner_ = nullptr;
  platform::ui::Element* advert_ = nullptr;
  platform::ui::Element* advertKind_ = nullptr;
  platform::ui::Element* advertNote_ = nullptr;
  platform::ui::Element* advertCountdown_ = nullptr;
  platform::ui::Element* advertClose_ = nullptr;
  platform::ui::Element* share_ = nullptr;
  platform::ui::Element* shareTitle_ = nullptr;
  platform::ui::Element* shareText_ = nullptr;
  platform::ui::Element* notice_ = nullptr;
  platform::ui::Element* noticeWhy_ = nullptr;
  platform::ui::Element* noticeAddress_ = nullptr;
  platform::ui::Element* noticeCopy_ = nullptr;
  std::string noticeAddressText_;
  std::vector<std::string> tips_;
  std::size_t videosShown_ = 0;  // the next tip is tips_[videosShown_ % size]
  bool videoShowing_ = false;
};

}  // namespace window
