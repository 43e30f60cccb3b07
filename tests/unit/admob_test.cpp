// The advertising controller on the scripted SDK: what it asks of the SDK, in
// which order, and what it does with the events the SDK reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "services/AdMob.h"
#include "tests/unit/game_fixture.h"

namespace {

using Calls = std::vector<std::string>;

class AdMobTest : public lifetest::GameTest {
 protected:
  // A game in play whose start-up calls have been read already.
  void BootInPlay() {
    Boot();
    CreateCharacter();
    ads.TakeCalls();
    logs.clear();
  }
  const core::Settings& settings() { return game->content().settings; }
  int AdLines() const {
    return static_cast<int>(std::count_if(logs.begin(), logs.end(), [](const std::string& line) {
      return line.find("event received") != std::string::npos || line.find("not ready yet") != std::string::npos;
    }));
  }
  // Dies, and has the death panel's button show a video that has loaded.
  void DieAndShowVideo() {
    MustCall("GameManager.Die", "0");
    FireAd("video", "loaded");
    ads.TakeCalls();
    MustPress("GameManager.WatchVide");
    ASSERT_EQ(ads.TakeCalls(), (Calls{"video.isloaded", "video.show"}));
    FireAd("video", "opened");
    FireAd("video", "started");
    // The new life has taken some harm, so that a reward would show below the totals.
    record().health = 60;
    record().hunger = 70;
  }
};

TEST_F(AdMobTest, StartUpInitialisesAndRequestsAnInterstitialAndAVideo) {
  Boot();
  const auto& s = settings();
  EXPECT_EQ(ads.TakeCalls(), (Calls{"pause-option on", "initialize " + s.adAppId,
                                    "interstitial.create " + s.interstitialUnitId, "interstitial.load",
                                    "video.load " + s.rewardedVideoUnitId}));
  EXPECT_EQ(Field("AdMob.o"), true);
  EXPECT_EQ(Field("AdMob.bannerView"), false);
}

TEST_F(AdMobTest, ShowingTwiceWithNothingLoadedRequestsTwiceASecondLater) {
  BootInPlay();
  MustCall("AdMob.show_Interstitial");
  MustCall("AdMob.show_Interstitial");
  EXPECT_EQ(LoggedCount("Interstitial is not ready yet"), 2);
  EXPECT_EQ(ads.TakeCalls(), (Calls{"interstitial.isloaded", "interstitial.isloaded"}));

  Advance(0.99);
  EXPECT_EQ(ads.TakeCalls(), Calls{});
  Advance(0.02);
  const std::string create = "interstitial.create " + settings().interstitialUnitId;
  // Each request destroys the one before it, the start-up one first.
  EXPECT_EQ(ads.TakeCalls(), (Calls{"interstitial.destroy", create, "interstitial.load", "interstitial.destroy", create,
                                    "interstitial.load"}));
  FireAd("interstitial", "loaded");
  MustCall("AdMob.show_Interstitial");
  EXPECT_EQ(ads.TakeCalls(), (Calls{"interstitial.isloaded", "interstitial.show"}));
}

TEST_F(AdMobTest, AnEventQueuedForADestroyedInterstitialIsDropped) {
  BootInPlay();
  MustCall("AdMob.show_Interstitial");
  // The start-up interstitial loads, but its event is still on its way to
  // the main thread when the retry replaces it.
  ASSERT_EQ(ads.Fire("interstitial", "loaded"), "");
  Advance(1.0);
  game->loop().RunPosted();
  EXPECT_FALSE(Logged("HandleInterstitialLoaded event received"));
  ads.TakeCalls();
  MustCall("AdMob.show_Interstitial");
  EXPECT_EQ(ads.TakeCalls(), (Calls{"interstitial.isloaded"}));
}

TEST_F(AdMobTest, ClosingAnInterstitialRequestsANewOneAtOnce) {
  BootInPlay();
  FireAd("interstitial", "loaded");
  MustCall("GameManager.ShowAd");
  FireAd("interstitial", "opened");
  ads.TakeCalls();
  FireAd("interstitial", "closed");
  EXPECT_EQ(ads.TakeCalls(), (Calls{"interstitial.destroy", "interstitial.create " + settings().interstitialUnitId,
                                    "interstitial.load"}));
  EXPECT_EQ(logs, (Calls{"HandleInterstitialLoaded event received", "HandleInterstitialOpened event received",
                         "HandleInterstitialClosed event received"}));
}

TEST_F(AdMobTest, AVideoWatchedToTheEndGrantsTheFixedRewardOnce) {
  BootInPlay();
  DieAndShowVideo();
  // Whatever the network says it is worth, and whatever its type text holds.
  FireAd("video", "rewarded 1000000 100% {0} \"gold\"");
  EXPECT_TRUE(Logged("HandleRewardBasedVideoRewarded event received for 1000000 100% {0} \"gold\""));
  const auto& totals = game->content().catalogue;
  const int health = std::min(60 + 50, totals.totalHealth);
  const int hunger = std::min(70 + 50, totals.totalHunger);
  ASSERT_LT(health, totals.totalHealth);
  EXPECT_EQ(record().health, health);
  EXPECT_EQ(record().hunger, hunger);
  EXPECT_EQ(store.GetInt("Health", -1), health);
  EXPECT_EQ(store.GetInt("Hunger", -1), hunger);
  EXPECT_FALSE(Visible("diePanel"));

  logs.clear();
  FireAd("video", "closed");
  EXPECT_EQ(logs, (Calls{"HandleRewardBasedVideoClosed event received"}));
  EXPECT_EQ(record().health, health);
  EXPECT_EQ(record().hunger, hunger);
  // No new video is asked for when one closes.
  EXPECT_EQ(ads.TakeCalls(), Calls{});
}

TEST_F(AdMobTest, ClosingAVideoBeforeItsRewardGrantsNothing) {
  BootInPlay();
  DieAndShowVideo();
  logs.clear();
  FireAd("video", "closed");
  EXPECT_EQ(logs, (Calls{"HandleRewardBasedVideoClosed event received"}));
  EXPECT_EQ(record().health, 60);
  EXPECT_EQ(record().hunger, 70);
  EXPECT_EQ(store.GetInt("Health", -1), 150);  // as the death left it
  EXPECT_EQ(store.GetInt("Hunger", -1), 150);
  EXPECT_TRUE(Visible("diePanel"));
}

TEST_F(AdMobTest, AWatchPressRightAfterAVideoLoadsANewOne) {
  BootInPlay();
  DieAndShowVideo();
  FireAd("video", "closed");
  logs.clear();
  MustPress("GameManager.WatchVide");
  EXPECT_EQ(logs, (Calls{"Reward based video ad is not ready yet"}));
  EXPECT_EQ(ads.TakeCalls(), (Calls{"video.isloaded", "video.load " + settings().rewardedVideoUnitId}));
  EXPECT_TRUE(Visible("diePanel"));
  // The death panel says so in its note's place, covering no button.
  EXPECT_TRUE(Visible("dieNoticeText"));
  EXPECT_EQ(Text("dieNoticeText"), "The video is not ready yet, try again in a moment");
  EXPECT_FALSE(Visible("infoPanel"));
  MustPress("GameManager.RestartLife");
}

// A video closed before its reward revives no one, and the death panel says
// why; one watched to the end says nothing of the kind.
TEST_F(AdMobTest, AVideoClosedEarlySaysThatOnlyAWholeVideoRevives) {
  BootInPlay();
  DieAndShowVideo();
  FireAd("video", "opened");
  FireAd("video", "closed");
  EXPECT_TRUE(Visible("diePanel"));
  EXPECT_TRUE(Visible("dieNoticeText"));
  EXPECT_EQ(Text("dieNoticeText"), "Only a video watched to the end revives you");
  EXPECT_FALSE(Visible("diePanel.videoNote"));
  Advance(4);
  EXPECT_FALSE(Visible("dieNoticeText"));
  EXPECT_TRUE(Visible("diePanel.videoNote"));
}

TEST_F(AdMobTest, ShowBannerWithNoBannerChangesNothing) {
  BootInPlay();
  MustPress("GameManager.OnClickSettings");
  ClearClicks();
  MustPress("testing.showbanner");
  EXPECT_EQ(ads.TakeCalls(), Calls{});
  EXPECT_EQ(Field("AdMob.bannerView"), false);
  EXPECT_EQ(AdLines(), 0);
  EXPECT_EQ(Clicks(), 0);
}

// A failed banner is asked for again after 5 s, then 10, 20, ... up to
// 320 s between tries; a banner that loads starts the waits over.
TEST_F(AdMobTest, ABannerThatFailsIsRequestedAgainAfterAGrowingWait) {
  BootInPlay();
  MustCall("AdMob.RequestBanner");
  const std::string create = "banner.create " + settings().bannerUnitId + " 320x50 top";
  const Calls again{"banner.destroy", create, "banner.load"};
  EXPECT_EQ(ads.TakeCalls(), (Calls{create, "banner.load"}));

  FireAd("banner", "failed Request Error: No fill");
  EXPECT_EQ(logs, (Calls{"HandleFailedToReceiveAd event received with message: Request Error: No fill"}));
  EXPECT_EQ(ads.TakeCalls(), Calls{}) << "not in the same instant";
  for (const double wait : {5.0, 10.0, 20.0, 40.0, 80.0, 160.0, 320.0, 320.0}) {
    SCOPED_TRACE(wait);
    Advance(wait - 0.5);
    EXPECT_EQ(ads.TakeCalls(), Calls{});
    Advance(0.5);
    EXPECT_EQ(ads.TakeCalls(), again);
    FireAd("banner", "failed again");
  }
  FireAd("banner", "loaded");
  ads.TakeCalls();
  MustCall("AdMob.RequestBanner");
  ads.TakeCalls();
  FireAd("banner", "failed once more");
  Advance(5);
  EXPECT_EQ(ads.TakeCalls(), again) << "a load starts the waits over";

  // A banner requested by hand while a retry waits makes the retry needless.
  FireAd("banner", "failed");
  MustCall("AdMob.RequestBanner");
  EXPECT_EQ(ads.TakeCalls(), again);
  Advance(10);
  EXPECT_EQ(ads.TakeCalls(), Calls{});

  // A failure still on its way when the banner is replaced asks for nothing more.
  ASSERT_EQ(ads.Fire("banner", "failed late"), "");
  MustCall("AdMob.RequestBanner");
  game->loop().RunPosted();
  EXPECT_FALSE(Logged("HandleFailedToReceiveAd event received with message: late"));
  EXPECT_EQ(ads.TakeCalls(), (Calls{"banner.destroy", create, "banner.load"}));

  FireAd("banner", "loaded");
  EXPECT_EQ(ads.TakeCalls(), (Calls{"banner.show"}));
}

TEST_F(AdMobTest, EventsReportedOnTheSdkThreadAreHandledOnTheMainThread) {
  BootInPlay();
  MustCall("AdMob.RequestBanner");
  const struct {
    const char* format;
    const char* event;
    const char* line;
  } cases[] = {
      {"banner", "loaded", "HandleAdLoaded event received"},
      {"banner", "opened", "HandleAdOpened event received"},
      {"interstitial", "failed timeout", "HandleInterstitialFailedToLoad event received with message: timeout"},
      {"interstitial", "left", "HandleInterstitialLeftApplication event received"},
      {"video", "loaded", "HandleRewardBasedVideoLoaded event received"},
      {"video", "rewarded 2.5 lives", "HandleRewardBasedVideoRewarded event received for 2.5 lives"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + c.event);
    logs.clear();
    // The SDK's thread has reported and gone; nothing has run here yet.
    ASSERT_EQ(ads.Fire(c.format, c.event), "");
    EXPECT_EQ(logs, Calls{});
    EXPECT_EQ(game->loop().RunPosted(), 1u);
    // The log hands lines to its callbacks only on the main thread.
    EXPECT_EQ(logs, Calls{c.line});
  }
  EXPECT_EQ(services::AdMob::o->handlersOffMainThread(), 0);
}

}  // namespace
