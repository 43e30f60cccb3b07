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
      : chrome({[this] { ++closes; }, [this](Choice c) { choices.push_back(c); }, [this] { ++dismissals; },
                [this](const std::string& address) { copied.push_back(address); }, [this] { ++failuresSeen; }}) {}

  void Show(const Overlay& advert, const Banner& banner = {}, const platform::Share* share = nullptr) {
    chrome.Update({advert, banner, share, std::nullopt});
  }

  // The name of what takes a click at a point, or "nothing".
  std::string At(float x, float y) {
    auto* hit = chrome.ui().HitTest(x, y);
    return hit ? hit->name() : "nothing";
  }

  window::Chrome chrome;
  int closes = 0, dismissals = 0, failuresSeen = 0;
  std::vector<Choice> choices;
  std::vector<std::string> copied;
};

TEST_F(ChromeTest, NothingShowsWhenNothingCoversTheGame) {
  Show({});
  EXPECT_EQ(At(180, 320), "nothing");
  EXPECT_EQ(At(180, 10), "nothing");
  EXPECT_FALSE(chrome.Escape());
}

TEST_F(ChromeTest, AnInterstitialCanBeClosedOnlyOnceItsCountdownEnds) {
  Overlay ad;
  ad.kind = Overlay::Kind::Interstitial;
  ad.secondsLeft = 2.2;
  Show(ad);
  EXPECT_EQ(chrome.ui().Get("chrome.advertCountdown").text(), "You can close it in 3 seconds");
  EXPECT_EQ(At(180, 580), "chrome.advert");  // covers the game; no close button yet
  EXPECT_TRUE(chrome.Escape());             // the key is kept from the game
  EXPECT_EQ(closes, 0);

  ad.secondsLeft = 0;
  ad.closable = true;
  Show(ad);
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
  Show(video);
  EXPECT_EQ(chrome.ui().Get("chrome.advertKind").text(), "Rewarded video");
  EXPECT_EQ(chrome.ui().Get("chrome.advertCountdown").text(), "Reward in 5 seconds");
  EXPECT_EQ(At(180, 580), "chrome.advertClose");
}

// The video shows the game's tips, the next one at each showing, and keeps
// its tip while its countdown runs; an interstitial says what it stands in for.
TEST(ChromeTips, EachVideoShowsTheNextTipWithItsCountdown) {
  window::Chrome chrome({}, {"Eat before you work.", "Degrees come in order."});
  const auto note = [&chrome] { return chrome.ui().Get("chrome.advertNote").text(); };
  Overlay video;
  video.kind = Overlay::Kind::Video;
  video.closable = true;
  std::vector<std::string> seen;
  for (int showing = 0; showing < 3; ++showing) {
    video.secondsLeft = 5;
    chrome.Update({video, {}, nullptr, std::nullopt});
    seen.push_back(note());
    video.secondsLeft = 1.5;
    chrome.Update({video, {}, nullptr, std::nullopt});
    EXPECT_EQ(note(), seen.back());
    EXPECT_EQ(chrome.ui().Get("chrome.advertCountdown").text(), "Reward in 2 seconds");
    chrome.Update({});
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Eat before you work.", "Degrees come in order.", "Eat before you work."}));

  Overlay ad;
  ad.kind = Overlay::Kind::Interstitial;
  chrome.Update({ad, {}, nullptr, std::nullopt});
  EXPECT_EQ(note(), "A stand-in for a network advert");
}

TEST_F(ChromeTest, ABannerTakesAStripOfItsOwnBesideTheGame) {
  Banner banner;
  banner.showing = true;
  banner.width = 320;
  banner.height = 50;
  for (auto position : {platform::ads::AdPosition::Top, platform::ads::AdPosition::Bottom}) {
    const bool top = position == platform::ads::AdPosition::Top;
    SCOPED_TRACE(top ? "top" : "bottom");
    banner.position = position;
    Show({}, banner);
    const auto r = chrome.ui().Get("chrome.banner").rect();
    EXPECT_FLOAT_EQ(r.x, 20);
    EXPECT_FLOAT_EQ(r.y, top ? -50 : 640);  // outside the game's 360x640
    EXPECT_FLOAT_EQ(r.w, 320);
    EXPECT_FLOAT_EQ(r.h, 50);
    // The window keeps the strip for it: the whole game still shows, a little smaller.
    const window::View view = chrome.ViewFor(540, 960);
    EXPECT_FLOAT_EQ(view.scale(), 960.0f / 690);
    const auto game = view.ToPixels({0, 0, 360, 640});
    const auto strip = view.ToPixels(r);
    EXPECT_GE(game.y, 0);
    EXPECT_LE(game.y + game.h, 960.01f);
    EXPECT_TRUE(top ? strip.y + strip.h <= game.y + 0.01f : strip.y >= game.y + game.h - 0.01f);
    EXPECT_EQ(At(20 + 1, top ? -1 : 641), "chrome.banner");
    EXPECT_EQ(At(180, top ? 1 : 639), "nothing");  // the game's edge beneath stays clickable
  }
  // Without a banner there is no strip; a banner bigger than the screen is kept on it.
  Show({});
  EXPECT_FLOAT_EQ(chrome.ViewFor(540, 960).scale(), 1.5f);
  banner.width = 5000;
  banner.height = 5000;
  Show({}, banner);
  EXPECT_LE(chrome.ui().Get("chrome.banner").rect().w, 360);
  EXPECT_LE(chrome.ui().Get("chrome.banner").rect().h, 640);
}

TEST_F(ChromeTest, TheShareChooserOffersItsChoicesUnderItsTitle) {
  platform::Share share{"subject", "Play lifesim!", "Share Via", "text/plain"};
  Show({}, {}, &share);
  EXPECT_EQ(chrome.ui().Get("chrome.shareTitle").text(), "Share Via");
  const auto& options = platform::DesktopShareSheet::Options();
  for (std::size_t i = 0; i < options.size(); ++i) {
    const auto& button = chrome.ui().Get("chrome.shareOption" + std::to_string(i));
    EXPECT_EQ(button.text(), options[i].label);
    const auto r = button.rect();
    Show({}, {}, &share);
    chrome.ClickAt(r.x + r.w / 2, r.y + r.h / 2);
    EXPECT_EQ(choices.back(), options[i].choice);
  }
  // Clicked, the chooser goes at once: a second click in the frame does nothing.
  const auto r = chrome.ui().Get("chrome.shareOption0").rect();
  chrome.ClickAt(r.x + r.w / 2, r.y + r.h / 2);
  EXPECT_EQ(choices.size(), options.size());

  Show({}, {}, &share);
  EXPECT_TRUE(chrome.Escape());
  EXPECT_EQ(dismissals, 1);
}

}  // namespace

namespace {

TEST_F(ChromeTest, AnAddressThatCannotBeOpenedIsToldWithTheOfferToCopyIt) {
  const platform::DesktopOpener::Failure failure{"https://store.example/details?id=org.lifesim.game",
                                                 "No program on this computer can open this kind of address."};
  auto tell = [&](const platform::DesktopOpener::Failure& f) { chrome.Update({{}, {}, nullptr, f}); };
  auto click = [&](const std::string& name) {
    const auto r = chrome.ui().Get(name).rect();
    chrome.ClickAt(r.x + r.w / 2, r.y + r.h / 2);
  };
  tell(failure);
  EXPECT_EQ(chrome.ui().Get("chrome.noticeWhy").text(), failure.why);
  EXPECT_EQ(chrome.ui().Get("chrome.noticeAddress").text(), failure.address);
  EXPECT_EQ(At(180, 40), "chrome.notice");  // it covers the game until the player answers
  click("chrome.noticeCopy");
  EXPECT_EQ(copied, std::vector<std::string>{failure.address});
  EXPECT_EQ(failuresSeen, 1);

  tell(failure);
  click("chrome.noticeClose");
  EXPECT_EQ(copied.size(), 1u);
  EXPECT_EQ(failuresSeen, 2);

  tell(failure);
  EXPECT_TRUE(chrome.Escape());
  EXPECT_EQ(failuresSeen, 3);

  // An empty address has nothing to copy.
  tell({"", "It is not an address: it is empty."});
  EXPECT_FALSE(chrome.ui().Get("chrome.noticeCopy").visible());
  EXPECT_TRUE(chrome.ui().Get("chrome.noticeClose").visible());
}

}  // namespace
