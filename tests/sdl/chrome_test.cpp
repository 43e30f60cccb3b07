// The window's own overlays over the game: the advertising stand-in's
// adverts and banner, and the share chooser.
#include <gtest/gtest.h>

#include "app/window/Chrome.h"

namespace {

using Overlay = platform::ads::NetworkSdk::Overlay;
using Banner = platform::ads::NetworkSdk::Banner;
using Choice = platform::DesktopShareSheet::Choice;

class ChromeTest : public ::testing::Test {
 protected:
  ChromeTest()
      : chrome({[this] { ++closes; }, [this](Choice c) { choices.push_back(c); }, [this] { ++dismissals; }}) {}

  // The name of what takes a click at a point, or "nothing".
  std::string At(float x, float y) {
    auto* hit = chrome.ui().HitTest(x, y);
    return hit ? hit->name() : "nothing";
  }

  window::Chrome chrome;
  int closes = 0, dismissals = 0;
  std::vector<Choice> choices;
};

TEST_F(ChromeTest, NothingShowsWhenNothingCoversTheGame) {
  chrome.Update({}, {}, nullptr);
  EXPECT_EQ(At(180, 320), "nothing");
  EXPECT_EQ(At(180, 10), "nothing");
  EXPECT_FALSE(chrome.Escape());
}

TEST_F(ChromeTest, AnInterstitialCanBeClosedOnlyOnceItsCountdownEnds) {
  Overlay ad;
  ad.kind = Overlay::Kind::Interstitial;
  ad.secondsLeft = 2.2;
  chrome.Update(ad, {}, nullptr);
  EXPECT_EQ(chrome.ui().Get("chrome.advertCountdown").text(), "You can close it in 3");
  EXPECT_EQ(At(180, 580), "chrome.advert");  // covers the game; no close button yet
  EXPECT_TRUE(chrome.Escape());             // the key is kept from the game
  EXPECT_EQ(closes, 0);

  ad.secondsLeft = 0;
  ad.closable = true;
  chrome.Update(ad, {}, nullptr);
  EXPECT_EQ(At(180, 580), "chrome.advertClose");
  chrome.ClickAt(180, 580);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(chrome.Escape());
  EXPECT_EQ(closes, 2);
}

TEST_F(ChromeTest, AVideoCountsDownToItsReward) {
  Overlay video;
  video.kind = Overlay::Kind::Video;
  video.secondsLeft = 4.5;
  video.closable = true;  // closing early forfeits the reward
  chrome.Update(video, {}, nullptr);
  EXPECT_EQ(chrome.ui().Get("chrome.advertKind").text(), "Rewarded video");
  EXPECT_EQ(chrome.ui().Get("chrome.advertCountdown").text(), "Reward in 5");
  EXPECT_EQ(At(180, 580), "chrome.advertClose");
}

TEST_F(ChromeTest, ABannerSitsAtTheTopAtItsSize) {
  Banner banner;
  banner.showing = true;
  banner.width = 320;
  banner.height = 50;
  chrome.Update({}, banner, nullptr);
  const auto r = chrome.ui().Get("chrome.banner").rect();
  EXPECT_FLOAT_EQ(r.x, 20);
  EXPECT_FLOAT_EQ(r.y, 0);
  EXPECT_FLOAT_EQ(r.w, 320);
  EXPECT_FLOAT_EQ(r.h, 50);
  EXPECT_EQ(At(180, 300), "nothing");  // the game beneath stays clickable
  // A banner bigger than the screen is kept on it.
  banner.width = 5000;
  banner.height = 5000;
  chrome.Update({}, banner, nullptr);
  EXPECT_LE(chrome.ui().Get("chrome.banner").rect().w, 360);
  EXPECT_LE(chrome.ui().Get("chrome.banner").rect().h, 640);
}

TEST_F(ChromeTest, TheShareChooserOffersItsChoicesUnderItsTitle) {
  platform::Share share{"subject", "Play lifesim!", "Share Via", "text/plain"};
  chrome.Update({}, {}, &share);
  EXPECT_EQ(chrome.ui().Get("chrome.shareTitle").text(), "Share Via");
  const auto& options = platform::DesktopShareSheet::Options();
  for (std::size_t i = 0; i < options.size(); ++i) {
    const auto& button = chrome.ui().Get("chrome.shareOption" + std::to_string(i));
    EXPECT_EQ(button.text(), options[i].label);
    const auto r = button.rect();
    chrome.Update({}, {}, &share);
    chrome.ClickAt(r.x + r.w / 2, r.y + r.h / 2);
    EXPECT_EQ(choices.back(), options[i].choice);
  }
  // Clicked, the chooser goes at once: a second click in the frame does nothing.
  const auto r = chrome.ui().Get("chrome.shareOption0").rect();
  chrome.ClickAt(r.x + r.w / 2, r.y + r.h / 2);
  EXPECT_EQ(choices.size(), options.size());

  chrome.Update({}, {}, &share);
  EXPECT_TRUE(chrome.Escape());
  EXPECT_EQ(dismissals, 1);
}

}  // namespace
