/*
 * Builds a fixed tree of overlay elements once, all hidden, and from then on only shows, hides,
 * moves and rewrites them. Update copies the present state into the tree, banner first, because
 * the strip it takes decides how far the backdrops and the view reach. Clicks and the Escape key
 * end in the callbacks given at construction, which act on the state outside; the next Update
 * reads it back. Buttons carry handler names as text, and Press matches them.
 */
#include "app/window/Chrome.h"

#include "platform/words.h"

#include <algorithm>
#include <cmath>

namespace window {

using platform::ui::Binding;
using platform::ui::Element;
using platform::ui::Kind;

using platform::words::Format;
using platform::words::Number;
using platform::words::Tr;
using platform::words::TrN;

namespace {
constexpr float W = kLogicalWidth;
constexpr float H = kLogicalHeight;

Element& Add(platform::ui::Tree& ui, Element& parent, const std::string& name, Kind kind, platform::ui::Rect r,
             const std::string& style, const std::string& text = "") {
  Element& e = ui.Add(parent, name, kind, r);
  e.SetStyle(style);
  // The window's own texts are shown in the player's language too.
  e.SetText(platform::words::TrText(text));
  return e;
}

// The handler is a plain name that Press compares with its own list, so a new button needs a
// branch there; an unmatched name does nothing.
Element& AddButton(platform::ui::Tree& ui, Element& parent, const std::string& name, platform::ui::Rect r,
                   const std::string& style, const std::string& text, const std::string& handler,
                   std::optional<std::string> arg = std::nullopt) {
  Element& b = Add(ui, parent, name, Kind::Button, r, style, text);
  b.Bind(Binding{handler, std::move(arg)});
  return b;
}
}  // namespace

constexpr const char* kStandInNote = N_("A stand-in for a network advert");

Chrome::Chrome(Actions actions, std::vector<std::string> tips) : actions_(std::move(actions)), tips_(std::move(tips)) {
  Element& root = ui_.root();
  banner_ = &Add(ui_, root, "chrome.banner", Kind::Panel, {20, -50, 320, 50}, "banner");
  banner_->SetBlocksInput(true);
  // Must stay the banner's first child: Update moves it through child(0).
  Add(ui_, *banner_, "chrome.bannerText", Kind::Label, {20, -50, 320, 50}, "banner", N_("Advert  \xc2\xb7  your brand here"));

  advert_ = &Add(ui_, root, "chrome.advert", Kind::Panel, {0, 0, W, H}, "advert");
  advert_->SetBlocksInput(true);
  advertKind_ = &Add(ui_, *advert_, "chrome.advertKind", Kind::Label, {16, 170, W - 32, 50}, "title.big");
  advertNote_ = &Add(ui_, *advert_, "chrome.advertNote", Kind::Label, {16, 230, W - 32, 60}, "value.big", kStandInNote);
  advertCountdown_ = &Add(ui_, *advert_, "chrome.advertCountdown", Kind::Label, {16, 300, W - 32, 40}, "value.big");
  advertClose_ = &AddButton(ui_, *advert_, "chrome.advertClose", {16, H - 96, W - 32, 56}, "button.primary", N_("Close"),
                            "chrome.closeAdvert");

  // The chooser's title, text and choices lie on its card, so that they are
  // drawn in the card's colours, not the backdrop's.
  share_ = &Add(ui_, root, "chrome.share", Kind::Panel, {0, 0, W, H}, "overlay");
  share_->SetBlocksInput(true);
  Element& card = Add(ui_, *share_, "chrome.shareCard", Kind::Panel, {20, 170, W - 40, 300}, "dialog");
  shareTitle_ = &Add(ui_, card, "chrome.shareTitle", Kind::Label, {40, 186, W - 80, 36}, "title");
  shareText_ = &Add(ui_, card, "chrome.shareText", Kind::Label, {40, 226, W - 80, 70}, "caption.address");
  const auto& options = platform::DesktopShareSheet::Options();
  for (std::size_t i = 0; i < options.size(); ++i) {
    // The argument is the option's index as text, which Press turns back into a choice. Rows are
    // 58 apart: the first starts at 306, the second at 364. With two options Cancel starts at 422
    // and ends at 462, inside the card's edge at 470.
    AddButton(ui_, card, "chrome.shareOption" + std::to_string(i), {40, 306 + 58 * static_cast<float>(i), W - 80, 48},
              i == 0 ? "button.primary" : "button", options[i].label, "chrome.share", std::to_string(i));
  }
  AddButton(ui_, card, "chrome.shareCancel", {40, 306 + 58 * static_cast<float>(options.size()), W - 80, 40},
            "button.small", N_("Cancel"), "chrome.dismissShare");

  // An address the desktop could not open: why, the address itself, and the
  // offer to copy it, so that the player can open it by hand.
  notice_ = &Add(ui_, root, "chrome.notice", Kind::Panel, {0, 0, W, H}, "overlay");
  notice_->SetBlocksInput(true);
  Element& noticeCard = Add(ui_, *notice_, "chrome.noticeCard", Kind::Panel, {20, 150, W - 40, 340}, "dialog");
  Add(ui_, noticeCard, "chrome.noticeTitle", Kind::Label, {40, 166, W - 80, 36}, "title", N_("Cannot open this address"));
  noticeWhy_ = &Add(ui_, noticeCard, "chrome.noticeWhy", Kind::Label, {40, 208, W - 80, 66}, "text");
  noticeAddress_ = &Add(ui_, noticeCard, "chrome.noticeAddress", Kind::Label, {40, 278, W - 80, 74}, "caption.address");
  noticeCopy_ = &AddButton(ui_, noticeCard, "chrome.noticeCopy", {40, 362, W - 80, 48}, "button.primary",
                           N_("Copy the address"), "chrome.copyAddress");
  AddButton(ui_, noticeCard, "chrome.noticeClose", {40, 420, W - 80, 48}, "button", N_("Close"), "chrome.dismissFailure");

  for (Element* e : {banner_, advert_, share_, notice_}) e->Hide();
}

// Reads strips_, so Update must set them first. With a top strip of 50 the rectangle starts at y
// -50 and is H + 50 high; without strips it is the plain screen.
void Chrome::Backdrop(Element& e) {
  // A backdrop covers the banner's strip as well as the game.
  e.SetRect({0, -strips_.top, W, H + strips_.top + strips_.bottom});
}

void Chrome::Update(const State& state) {
  using Overlay = platform::ads::NetworkSdk::Overlay;
  const auto& banner = state.banner;
  banner_->SetActive(banner.showing);
  strips_ = {};
  if (banner.showing) {
    // The banner's size is in the same units as the logical screen, kept on it.
    const float w = std::fmin(W, static_cast<float>(std::max(0, banner.width)));
    // Sizes are kept from 0 up to the screen's width and a quarter of its height, so a negative
    // size gives nothing and a tall banner cannot crowd out the game.
    const float h = std::fmin(H / 4, static_cast<float>(std::max(0, banner.height)));
    const bool top = banner.position == platform::ads::AdPosition::Top;
    (top ? strips_.top : strips_.bottom) = h;
    // Centred across, and wholly outside the game's screen: a top banner 50 high spans y -50 to 0,
    // a bottom one starts at H.
    const platform::ui::Rect r{(W - w) / 2, top ? -h : H, w, h};
    // The label gets the same rectangle as its panel, since child positions are on the screen's
    // scale and not relative to the parent.
    banner_->SetRect(r);
    banner_->child(0)->SetRect(r);
  }
  for (Element* e : {advert_, share_, notice_}) Backdrop(*e);

  const auto& overlay = state.advert;
  advert_->SetActive(overlay.kind != Overlay::Kind::None);
  if (overlay.kind != Overlay::Kind::None) {
    // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when the time is gone; a negative
    // rest counts as 0.
    const int seconds = static_cast<int>(std::ceil(std::fmax(0.0, overlay.secondsLeft)));
    if (overlay.kind == Overlay::Kind::Video) {
      // Each video shows the next tip, and keeps it while it runs.
      if (!videoShowing_ && !tips_.empty()) {
        // Three tips come in the order 0, 1, 2, 0. The test for an empty list also keeps the
        // remainder from dividing by zero; without tips the note keeps the constructor's text.
        advertNote_->SetText(platform::words::TrText(tips_[videosShown_++ % tips_.size()]));
      }
      advertKind_->SetText(Tr("Rewarded video"));
      advertCountdown_->SetText(Format(TrN("Reward in %1$s second", "Reward in %1$s seconds", seconds), {Number(seconds)}));
    } else {
      // Written again because a video may have left a tip in this label.
      advertNote_->SetText(platform::words::TrText(kStandInNote));
      advertKind_->SetText(Tr("Advert"));
      advertCountdown_->SetText(overlay.closable ? ""
                                                 : Format(TrN("You can close it in %1$s second",
                                                              "You can close it in %1$s seconds", seconds),
                                                          {Number(seconds)}));
    }
    advertClose_->SetActive(overlay.closable);
  }
  // Remembers the kind for the next call: only a step from no video to video takes a new tip, not
  // each Update while one runs.
  videoShowing_ = overlay.kind == Overlay::Kind::Video;

  share_->SetActive(state.share != nullptr);
  if (state.share) {
    shareTitle_->SetText(state.share->title);
    shareText_->SetText(state.share->text);
  }

  notice_->SetActive(state.failure.has_value());
  if (state.failure) {
    noticeWhy_->SetText(state.failure->why);
    noticeAddress_->SetText(state.failure->address);
    // Kept for Press, which runs later and is not given the state.
    noticeAddressText_ = state.failure->address;
    // An empty address has nothing to copy.
    noticeCopy_->SetActive(!state.failure->address.empty());
  }
}

void Chrome::ClickAt(float x, float y) {
  Element* hit = ui_.HitTest(x, y);
  if (hit && hit->kind() == Kind::Button && hit->binding()) Press(hit->binding()->handler, hit->binding()->arg.value_or(""));
}

void Chrome::Press(const std::string& handler, const std::string& arg) {
  // An overlay goes at once, so a second click in the same frame cannot act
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
  } else if (handler == "chrome.copyAddress") {
    notice_->Hide();
    actions_.copyAddress(noticeAddressText_);
    // Copying alone would leave the failure set, and the next Update would show the notice again.
    actions_.dismissFailure();
  } else if (handler == "chrome.dismissFailure") {
    notice_->Hide();
    actions_.dismissFailure();
  }
}

// Closes one layer per press, in the reverse of the order in which they were added: notice, share
// chooser, advert. The key is used up whenever one of them is shown.
bool Chrome::Escape() {
  if (notice_->shown()) {
    notice_->Hide();
    actions_.dismissFailure();
    return true;
  }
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
