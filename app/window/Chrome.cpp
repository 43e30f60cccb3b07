#include "app/window/Chrome.h"

#include <cmath>

#include "app/window/View.h"

namespace window {

using platform::ui::Binding;
using platform::ui::Element;
using platform::ui::Kind;

namespace {
constexpr float W = kLogicalWidth;
constexpr float H = kLogicalHeight;

Element& Add(platform::ui::Tree& ui, Element& parent, const std::string& name, Kind kind, platform::ui::Rect r,
             const std::string& style, const std::string& text = "") {
  Element& e = ui.Add(parent, name, kind, r);
  e.SetStyle(style);
  e.SetText(text);
  return e;
}
}  // namespace

Chrome::Chrome(Actions actions) : actions_(std::move(actions)) {
  Element& root = ui_.root();
  banner_ = &Add(ui_, root, "chrome.banner", Kind::Panel, {20, 0, 320, 50}, "banner");
  banner_->SetBlocksInput(true);
  Add(ui_, *banner_, "chrome.bannerText", Kind::Label, {20, 0, 320, 50}, "banner", "Advert  \xc2\xb7  your brand here");

  advert_ = &Add(ui_, root, "chrome.advert", Kind::Panel, {0, 0, W, H}, "advert");
  advert_->SetBlocksInput(true);
  advertKind_ = &Add(ui_, *advert_, "chrome.advertKind", Kind::Label, {16, 170, W - 32, 50}, "title.big");
  Add(ui_, *advert_, "chrome.advertNote", Kind::Label, {16, 230, W - 32, 60}, "value.big",
      "A stand-in for a network advert");
  advertCountdown_ = &Add(ui_, *advert_, "chrome.advertCountdown", Kind::Label, {16, 300, W - 32, 40}, "value.big");
  advertClose_ = &Add(ui_, *advert_, "chrome.advertClose", Kind::Button, {16, H - 96, W - 32, 56}, "button.primary",
                      "Close");
  advertClose_->Bind(Binding{"chrome.closeAdvert", std::nullopt});

  share_ = &Add(ui_, root, "chrome.share", Kind::Panel, {0, 0, W, H}, "overlay");
  share_->SetBlocksInput(true);
  Add(ui_, *share_, "chrome.shareCard", Kind::Panel, {20, 170, W - 40, 300}, "dialog");
  shareTitle_ = &Add(ui_, *share_, "chrome.shareTitle", Kind::Label, {40, 186, W - 80, 36}, "title");
  shareText_ = &Add(ui_, *share_, "chrome.shareText", Kind::Label, {40, 226, W - 80, 70}, "caption");
  const auto& options = platform::DesktopShareSheet::Options();
  for (std::size_t i = 0; i < options.size(); ++i) {
    Element& b = Add(ui_, *share_, "chrome.shareOption" + std::to_string(i), Kind::Button,
                     {40, 306 + 58 * static_cast<float>(i), W - 80, 48}, i == 0 ? "button.primary" : "button",
                     options[i].label);
    b.Bind(Binding{"chrome.share", std::to_string(i)});
  }
  Element& cancel = Add(ui_, *share_, "chrome.shareCancel", Kind::Button,
                        {40, 306 + 58 * static_cast<float>(options.size()), W - 80, 40}, "button.small", "Cancel");
  cancel.Bind(Binding{"chrome.dismissShare", std::nullopt});

  for (Element* e : {banner_, advert_, share_}) e->Hide();
}

void Chrome::Update(const platform::ads::NetworkSdk::Overlay& overlay,
                    const platform::ads::NetworkSdk::Banner& banner, const platform::Share* share) {
  using Overlay = platform::ads::NetworkSdk::Overlay;
  banner_->SetActive(banner.showing);
  if (banner.showing) {
    // The banner's size is in the same units as the logical screen, kept on it.
    const float w = std::fmin(W, static_cast<float>(std::max(0, banner.width)));
    const float h = std::fmin(H / 4, static_cast<float>(std::max(0, banner.height)));
    const float y = banner.position == platform::ads::AdPosition::Top ? 0 : H - h;
    banner_->SetRect({(W - w) / 2, y, w, h});
    banner_->child(0)->SetRect({(W - w) / 2, y, w, h});
  }

  advert_->SetActive(overlay.kind != Overlay::Kind::None);
  if (overlay.kind != Overlay::Kind::None) {
    const int seconds = static_cast<int>(std::ceil(std::fmax(0.0, overlay.secondsLeft)));
    if (overlay.kind == Overlay::Kind::Video) {
      advertKind_->SetText("Rewarded video");
      advertCountdown_->SetText("Reward in " + std::to_string(seconds));
    } else {
      advertKind_->SetText("Advert");
      advertCountdown_->SetText(overlay.closable ? "" : "You can close it in " + std::to_string(seconds));
    }
    advertClose_->SetActive(overlay.closable);
  }

  share_->SetActive(share != nullptr);
  if (share) {
    shareTitle_->SetText(share->title);
    shareText_->SetText(share->text);
  }
}

void Chrome::ClickAt(float x, float y) {
  Element* hit = ui_.HitTest(x, y);
  if (hit && hit->kind() == Kind::Button && hit->binding()) Press(hit->binding()->handler, hit->binding()->arg.value_or(""));
}

void Chrome::Press(const std::string& handler, const std::string& arg) {
  // The overlay goes at once, so a second click in the same frame cannot act
  // on it again; the next Update brings it back if something still waits.
  if (handler == "chrome.closeAdvert") {
    actions_.closeAdvert();
  } else if (handler == "chrome.dismissShare") {
    share_->Hide();
    actions_.dismissShare();
  } else if (handler == "chrome.share") {
    share_->Hide();
    const auto& options = platform::DesktopShareSheet::Options();
    for (std::size_t i = 0; i < options.size(); ++i) {
      if (arg == std::to_string(i)) actions_.chooseShare(options[i].choice);
    }
  }
}

bool Chrome::Escape() {
  if (share_->shown()) {
    share_->Hide();
    actions_.dismissShare();
    return true;
  }
  if (advert_->shown()) {
    if (advertClose_->shown()) actions_.closeAdvert();
    // An advert that cannot be closed yet still keeps the key from the game.
    return true;
  }
  return false;
}

}  // namespace window
