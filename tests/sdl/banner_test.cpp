// A shown banner covers nothing: on every screen, sub-panel and game
// overlay, with the stand-in's banner shown at the top or the bottom, every
// button a player could click and every readout lies clear of it, and a
// click at a button's middle reaches that button, not the banner.
#include <gtest/gtest.h>

#include "app/window/Chrome.h"
#include "tests/sdl/screen_walk.h"

namespace {

using platform::ads::AdPosition;

bool Overlap(const window::PixelRect& a, const window::PixelRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(Banner, CoversNoButtonAndNoReadoutOnAnyScreen) {
  sdltest::ScreenWalk walk;
  window::Chrome chrome = sdltest::IdleChrome();
  int buttons = 0;
  walk.Run([&](const std::string& screen) {
    for (AdPosition position : {AdPosition::Top, AdPosition::Bottom}) {
      platform::ads::NetworkSdk::Banner banner;
      banner.showing = true;
      banner.width = 320;
      banner.height = 50;
      banner.position = position;
      chrome.Update({{}, banner, nullptr, std::nullopt});
      const window::View view = chrome.ViewFor(window::kDefaultWindowWidth, window::kDefaultWindowHeight);
      const window::PixelRect ad = view.ToPixels(chrome.ui().Get("chrome.banner").rect());
      const std::string where = screen + (position == AdPosition::Top ? ", banner at the top" : ", banner at the bottom");
      // The banner itself is on the window.
      EXPECT_GE(ad.y, -0.01f) << where;
      EXPECT_LE(ad.y + ad.h, window::kDefaultWindowHeight + 0.01f) << where;

      for (const platform::ui::Element* e : walk.ui().ClickableButtons()) {
        ++buttons;
        const window::PixelRect r = view.ToPixels(e->rect());
        EXPECT_FALSE(Overlap(r, ad)) << where << ": the banner covers " << e->name();
        // A click at its middle, as the window takes it: the chrome in front, then the game.
        const auto point = view.ToLogical(r.x + r.w / 2, r.y + r.h / 2);
        ASSERT_TRUE(point) << where << ": " << e->name() << " lies off the window";
        EXPECT_EQ(chrome.ui().HitTest(point->x, point->y), nullptr) << where << ": " << e->name();
        EXPECT_EQ(walk.ui().HitTest(point->x, point->y), e) << where << ": " << e->name();
      }
      for (const platform::ui::Element* e : walk.ui().All()) {
        if (e->visible() && !e->text().empty() && e->kind() == platform::ui::Kind::Label) {
          EXPECT_FALSE(Overlap(view.ToPixels(e->rect()), ad)) << where << ": the banner covers " << e->name();
        }
      }
    }
  });
  EXPECT_GT(buttons, 0);
}

}  // namespace
