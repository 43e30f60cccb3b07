// The window's advertising stand-in: loads that end after a delay by the fill
// rate, overlays the player closes, a video that rewards at the end of its
// countdown, and adverts that fall silent once destroyed. Time is a manual
// clock; WaitIdle waits for the SDK's thread to report what is due, so no
// test sleeps.
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/core/Game.h"
#include "platform/ads/network_ads.h"
#include "services/AdMob.h"
#include "tests/unit/game_fixture.h"

namespace {

using platform::ads::AdEvents;
using platform::ads::AdPosition;
using platform::ads::NetworkSdk;
using platform::ads::StandInConfig;
using Lines = std::vector<std::string>;
using Kind = NetworkSdk::Overlay::Kind;

// A manual clock that the SDK's thread may read while a test moves it.
class SharedClock : public platform::Clock {
 public:
  double Now() const override { return now_.load(); }
  // Storing the time wakes nobody. A test that moves the clock calls WaitIdle afterwards, so that
  // the SDK's thread catches up with what has become due.
  void Set(double seconds) { now_.store(seconds); }

 private:
  // Atomic because the test writes it while the SDK's thread reads it.
  std::atomic<double> now_{0};
};

// Collects the events an advert reports, and whether any came on the test's own thread.
class Recorder {
 public:
  // Turns each event into one line of text, so a test can compare kind, order and values in a
  // single check. The handlers keep a pointer to this recorder, which therefore has to outlive the
  // adverts and the SDK that call them.
  AdEvents Events() {
    AdEvents e;
    e.loaded = [this] { Add("loaded"); };
    e.failedToLoad = [this](const std::string& m) { Add("failed " + m); };
    e.opening = [this] { Add("opening"); };
    e.started = [this] { Add("started"); };
    e.rewarded = [this](double amount, const std::string& type) {
      // An amount of 2.5 with the type "extra lives" becomes "rewarded 2.5 extra lives".
      Add("rewarded " + services::PlainNumber(amount) + " " + type);
    };
    e.closed = [this] { Add("closed"); };
    e.leftApplication = [this] { Add("left"); };
    return e;
  }
  // Returns the lines so far and leaves the list empty, so each call answers for what came since
  // the last one. Swapping under the lock loses no line that arrives meanwhile.
  Lines Take() {
    std::lock_guard lock(mutex_);
    Lines out;
    out.swap(lines_);
    return out;
  }
  bool reportedOnTestThread() const { return onTestThread_; }

 private:
  void Add(std::string line) {
    std::lock_guard lock(mutex_);
    // Events are meant to come on the SDK's own thread. The flag is kept once set, so a single
    // check at the end of a test covers all its events.
    if (std::this_thread::get_id() == testThread_) onTestThread_ = true;
    lines_.push_back(std::move(line));
  }
  std::mutex mutex_;
  Lines lines_;
  // The recorder is built on the thread that runs the test, which makes this the id to compare
  // with.
  const std::thread::id testThread_ = std::this_thread::get_id();
  std::atomic<bool> onTestThread_{false};
};

class NetworkAdsTest : public ::testing::Test {
 protected:
  NetworkAdsTest() {
    config.fillRate = 1;
    config.loadSeconds = 1.5;
    config.interstitialCloseAfterSeconds = 3;
    config.videoSeconds = 5;
    config.rewardAmount = 50;
    config.rewardType = "coins";
  }
  NetworkSdk& Sdk() {
    if (!sdk) {
      sdk = std::make_unique<NetworkSdk>(
          clock, config,
          [this] {
            std::lock_guard lock(rollsMutex);
            if (rolls.empty()) return 0.0;
            const double r = rolls.front();
            rolls.pop_front();
            return r;
          },
          timers);
    }
    return *sdk;
  }
  void Advance(double seconds) {
    clock.Set(clock.Now() + seconds);
    Sdk().WaitIdle();
  }
  // An interstitial that has loaded, its load's events taken.
  void LoadInterstitial() {
    interstitial = Sdk().CreateInterstitial("unit-i");
    interstitial->Subscribe(events.Events());
    interstitial->LoadAd({});
    Advance(config.loadSeconds);
    ASSERT_EQ(events.Take(), Lines{"loaded"});
  }
  platform::ads::RewardBasedVideoAd& LoadVideo() {
    auto& video = Sdk().RewardBasedVideoInstance();
    video.Subscribe(events.Events());
    video.LoadAd({}, "unit-v");
    Advance(config.loadSeconds);
    EXPECT_EQ(events.Take(), Lines{"loaded"});
    return video;
  }

  SharedClock clock;
  StandInConfig config;
  NetworkSdk::Timers timers = NetworkSdk::Timers::OwnThread;
  std::mutex rollsMutex;
  std::deque<double> rolls;
  Recorder events;
  // Members are destroyed in reverse order: the adverts below go first, then the SDK, and after it
  // the recorder, the rolls and the clock it uses.
  std::unique_ptr<NetworkSdk> sdk;
  // Adverts go before the SDK that made them.
  std::unique_ptr<platform::ads::InterstitialAd> interstitial;
  std::unique_ptr<platform::ads::BannerView> bannerView;
};

TEST_F(NetworkAdsTest, ALoadEndsAfterItsDelayLoadedOrFailedByTheFillRate) {
  // A load fills when its roll is below the rate: 0.5 against 0.9 loads and 0.95 fails. The
  // comparison is strict, so a rate of 0 refuses even a roll of 0.
  const struct {
    double fillRate;
    double roll;
    const char* outcome;
  } cases[] = {
      {0.9, 0.5, "loaded"},
      {0.9, 0.95, "failed No fill"},
      {0.0, 0.0, "failed No fill"},
      {1.0, 0.999, "loaded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fillRate) + " / " + std::to_string(c.roll));
    // The advert is let go before its SDK, and both before config and rolls change. At that point
    // no SDK exists that could draw a roll, so the queue is set without its lock.
    interstitial.reset();
    sdk.reset();
    config.fillRate = c.fillRate;
    rolls = {c.roll};
    interstitial = Sdk().CreateInterstitial("unit-i");
    interstitial->Subscribe(events.Events());
    interstitial->LoadAd({});
    // At 1.49 of the 1.5 seconds nothing may have been reported, neither success nor failure; the
    // last 0.01 brings the outcome.
    Advance(config.loadSeconds - 0.01);
    EXPECT_EQ(events.Take(), Lines{});
    EXPECT_FALSE(interstitial->IsLoaded());
    Advance(0.01);
    EXPECT_EQ(events.Take(), Lines{c.outcome});
    EXPECT_EQ(interstitial->IsLoaded(), std::string(c.outcome) == "loaded");
  }
  EXPECT_FALSE(events.reportedOnTestThread());
}

TEST_F(NetworkAdsTest, AnInterstitialCoversTheGameUntilClosedAfterItsCountdown) {
  LoadInterstitial();
  interstitial->Show();
  // Events arrive from another thread, so showing an advert needs this wait before they can be
  // read, even though no time passes.
  Sdk().WaitIdle();
  EXPECT_EQ(events.Take(), Lines{"opening"});
  EXPECT_FALSE(interstitial->IsLoaded());  // a shown advert has to be loaded again

  auto overlay = Sdk().overlay();
  EXPECT_EQ(overlay.kind, Kind::Interstitial);
  EXPECT_EQ(overlay.unitId, "unit-i");
  EXPECT_DOUBLE_EQ(overlay.secondsLeft, 3);
  EXPECT_FALSE(overlay.closable);
  // After 2 of the 3 seconds the player cannot close it yet: Close answers false and the countdown
  // goes on with 1 second left.
  Advance(2);
  EXPECT_FALSE(Sdk().Close());
  EXPECT_DOUBLE_EQ(Sdk().overlay().secondsLeft, 1);

  // The end of the countdown permits closing but does not close the advert.
  Advance(1);
  EXPECT_TRUE(Sdk().overlay().closable);
  EXPECT_EQ(Sdk().overlay().kind, Kind::Interstitial);  // it waits for the player
  EXPECT_TRUE(Sdk().Close());
  Sdk().WaitIdle();
  EXPECT_EQ(events.Take(), Lines{"closed"});
  EXPECT_EQ(Sdk().overlay().kind, Kind::None);
  // With nothing on the screen Close has nothing to do and says so with false.
  EXPECT_FALSE(Sdk().Close());
  EXPECT_FALSE(events.reportedOnTestThread());
}

TEST_F(NetworkAdsTest, AVideoWatchedToItsEndRewardsThenCloses) {
  // Set before LoadVideo, whose first call of Sdk() builds the SDK with these values.
  config.rewardAmount = 2.5;
  config.rewardType = "extra lives";
  auto& video = LoadVideo();
  video.Show();
  Sdk().WaitIdle();
  EXPECT_EQ(events.Take(), (Lines{"opening", "started"}));
  EXPECT_EQ(Sdk().overlay().kind, Kind::Video);
  // A video can be closed from the start, unlike an interstitial, at the price of the reward.
  EXPECT_TRUE(Sdk().overlay().closable);
  Advance(4.9);
  // 4.9 of the 5 seconds have passed. The difference is not exact in floating point, so a
  // tolerance is used.
  EXPECT_NEAR(Sdk().overlay().secondsLeft, 0.1, 1e-9);
  EXPECT_EQ(events.Take(), Lines{});
  Advance(0.1);
  // The reward comes before the close, and the video closes without any call of Close.
  EXPECT_EQ(events.Take(), (Lines{"rewarded 2.5 extra lives", "closed"}));
  EXPECT_EQ(Sdk().overlay().kind, Kind::None);
  EXPECT_FALSE(video.IsLoaded());
}

TEST_F(NetworkAdsTest, AVideoClosedEarlyGivesNoReward) {
  auto& video = LoadVideo();
  video.Show();
  Advance(2);
  // Discards "opening" and "started", so the final check sees what came after the early close.
  events.Take();
  EXPECT_TRUE(Sdk().Close());
  // Far past the video's 5 seconds, to show that the reward does not turn up late.
  Advance(10);
  EXPECT_EQ(events.Take(), Lines{"closed"});
  EXPECT_EQ(Sdk().overlay().kind, Kind::None);
}

TEST_F(NetworkAdsTest, ADestroyedAdvertReportsNothingMore) {
  // Destroyed while loading, and let go of while loading.
  interstitial = Sdk().CreateInterstitial("unit-i");
  interstitial->Subscribe(events.Events());
  interstitial->LoadAd({});
  // Two ways to end a load in progress: an explicit Destroy with the object kept, and below, for
  // the banner, releasing the object itself.
  interstitial->Destroy();
  bannerView = Sdk().CreateBanner("unit-b", 320, 50, AdPosition::Top);
  bannerView->Subscribe(events.Events());
  bannerView->LoadAd({});
  bannerView.reset();
  // Well beyond the 1.5 seconds after which both loads would have reported.
  Advance(10);
  EXPECT_EQ(events.Take(), Lines{});
  EXPECT_FALSE(interstitial->IsLoaded());

  // Destroyed while it covers the game: it goes, and no close is reported.
  LoadInterstitial();
  interstitial->Show();
  Sdk().WaitIdle();
  events.Take();
  interstitial->Destroy();
  // Checked without waiting first: the overlay has to be gone as soon as Destroy returns.
  EXPECT_EQ(Sdk().overlay().kind, Kind::None);
  Advance(10);
  EXPECT_FALSE(Sdk().Close());
  EXPECT_EQ(events.Take(), Lines{});
}

TEST_F(NetworkAdsTest, LoadingAgainReplacesTheLoadOnItsWay) {
  // One roll for each of the two loads, both of which would fill.
  rolls = {0.0, 0.0};
  auto& video = Sdk().RewardBasedVideoInstance();
  video.Subscribe(events.Events());
  video.LoadAd({}, "unit-v");
  Advance(1);
  video.LoadAd({}, "unit-v");
  // The first load would have ended at 1.5 seconds. It is now 2, and the second, begun at 1, ends
  // at 2.5. Silence here and one "loaded" afterwards show that the first was dropped and the delay
  // began anew.
  Advance(1);
  EXPECT_EQ(events.Take(), Lines{});
  Advance(0.5);
  EXPECT_EQ(events.Take(), Lines{"loaded"});
}

TEST_F(NetworkAdsTest, ABannerShowsAtTheTopOnceShownAndLoaded) {
  bannerView = Sdk().CreateBanner("unit-b", 320, 50, AdPosition::Top);
  bannerView->Subscribe(events.Events());
  bannerView->LoadAd({});
  // Showing before the load has ended is allowed: the banner stays hidden until it is loaded and
  // then appears without a second call.
  bannerView->Show();
  EXPECT_FALSE(Sdk().banner().showing);
  Advance(config.loadSeconds);
  EXPECT_EQ(events.Take(), Lines{"loaded"});
  const auto banner = Sdk().banner();
  EXPECT_TRUE(banner.showing);
  EXPECT_EQ(banner.width, 320);
  EXPECT_EQ(banner.height, 50);
  EXPECT_EQ(banner.position, AdPosition::Top);
  EXPECT_EQ(Sdk().overlay().kind, Kind::None);  // a banner covers nothing
  bannerView->Destroy();
  EXPECT_FALSE(Sdk().banner().showing);
}

TEST_F(NetworkAdsTest, InterstitialsFillAtMostOnceInTheirCap) {
  // Loads asked for some seconds after an interstitial was shown, by the cap.
  const struct {
    double cap;
    double after;
    const char* outcome;
  } cases[] = {
      {60, 4.5, "failed No fill"},
      {60, 59.9, "failed No fill"},
      {60, 60, "loaded"},
      {60, 200, "loaded"},
      {0, 4.5, "loaded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cap) + " / " + std::to_string(c.after));
    interstitial.reset();
    sdk.reset();
    // Turned back while there is no SDK, so none sees time run backwards.
    clock.Set(0);
    config.interstitialCapSeconds = c.cap;
    LoadInterstitial();  // the first one fills: nothing was shown before it
    // The clock stands still between here and Show, so this is the moment the cap counts from.
    const double shownAt = clock.Now();
    interstitial->Show();
    Advance(config.interstitialCloseAfterSeconds);
    ASSERT_TRUE(Sdk().Close());
    Sdk().WaitIdle();
    events.Take();
    // Closing took 3 seconds after the showing, so a case's value must be at least 3 or the clock
    // would go backwards. The smallest, 4.5, moves it from 4.5 to 6.
    clock.Set(shownAt + c.after);
    interstitial->LoadAd({});
    Advance(config.loadSeconds);
    EXPECT_EQ(events.Take(), Lines{c.outcome});
  }
}

TEST_F(NetworkAdsTest, TheCapLeavesVideosAlone) {
  // The cap is not set here, so the one StandInConfig starts with applies.
  LoadInterstitial();
  interstitial->Show();
  Advance(config.interstitialCloseAfterSeconds);
  ASSERT_TRUE(Sdk().Close());
  Sdk().WaitIdle();
  events.Take();
  LoadVideo();  // loaded, though within the interstitials' cap
}

// A player's network advertises nothing between screens; the video that
// revives a character still comes.
TEST_F(NetworkAdsTest, WithoutDisplayAdvertsOnlyTheVideoFills) {
  config.displayAdverts = false;
  interstitial = Sdk().CreateInterstitial("unit-i");
  interstitial->Subscribe(events.Events());
  interstitial->LoadAd({});
  bannerView = Sdk().CreateBanner("unit-b", 320, 50, AdPosition::Top);
  bannerView->Subscribe(events.Events());
  bannerView->LoadAd({});
  Advance(config.loadSeconds);
  EXPECT_EQ(events.Take(), (Lines{"failed No fill", "failed No fill"}));
  EXPECT_FALSE(interstitial->IsLoaded());
  bannerView->Show();
  EXPECT_FALSE(Sdk().banner().showing);
  LoadVideo();
}

// Without a thread of its own (a build without threads), the network's
// timers are run by the caller's loop: nothing happens until the loop runs
// what fell due, every event comes on the loop's thread, and NextDue says
// when the loop must wake for the next one.
TEST_F(NetworkAdsTest, OnTheCallersLoopEventsComeWhenItRunsWhatFellDue) {
  timers = NetworkSdk::Timers::CallersLoop;
  EXPECT_LT(Sdk().NextDue(), 0) << "nothing waits";
  interstitial = Sdk().CreateInterstitial("unit-i");
  interstitial->Subscribe(events.Events());
  interstitial->LoadAd({});
  EXPECT_DOUBLE_EQ(Sdk().NextDue(), config.loadSeconds);
  clock.Set(config.loadSeconds - 0.01);
  Sdk().RunDue();
  EXPECT_EQ(events.Take(), Lines{});
  clock.Set(config.loadSeconds);
  EXPECT_EQ(events.Take(), Lines{}) << "due, but the loop has not run it";
  Sdk().RunDue();
  EXPECT_EQ(events.Take(), Lines{"loaded"});
  EXPECT_LT(Sdk().NextDue(), 0);

  auto& video = Sdk().RewardBasedVideoInstance();
  video.Subscribe(events.Events());
  video.LoadAd({}, "unit-v");
  clock.Set(clock.Now() + config.loadSeconds);
  Sdk().RunDue();
  EXPECT_EQ(events.Take(), Lines{"loaded"});
  video.Show();
  Sdk().RunDue();
  EXPECT_EQ(events.Take(), (Lines{"opening", "started"}));
  EXPECT_DOUBLE_EQ(Sdk().NextDue(), clock.Now() + config.videoSeconds);
  clock.Set(clock.Now() + config.videoSeconds);
  Sdk().RunDue();
  EXPECT_EQ(events.Take(), (Lines{"rewarded 50 coins", "closed"}));
  EXPECT_TRUE(events.reportedOnTestThread());
}

// With a thread of its own, the network wakes nobody: the window's loop
// need not wait for its timers.
TEST_F(NetworkAdsTest, OnItsOwnThreadItAsksTheLoopToWakeForNothing) {
  interstitial = Sdk().CreateInterstitial("unit-i");
  interstitial->Subscribe(events.Events());
  interstitial->LoadAd({});
  EXPECT_LT(Sdk().NextDue(), 0);
  Sdk().RunDue();
  EXPECT_EQ(events.Take(), Lines{}) << "its own thread runs the timers";
  Advance(config.loadSeconds);
  EXPECT_EQ(events.Take(), Lines{"loaded"});
}

TEST(StandInConfigTest, ReadsTheSettingsAndRefusesWhatItCannotUse) {
  const auto read = StandInConfig::FromJson(nlohmann::json::parse(
      R"({"fillRate": 0.25, "loadSeconds": 2, "interstitialCloseAfterSeconds": 4, "videoSeconds": 6,
          "rewardAmount": 10, "rewardType": "gems", "interstitialCapSeconds": 90})"));
  EXPECT_DOUBLE_EQ(read.interstitialCapSeconds, 90);
  EXPECT_DOUBLE_EQ(read.fillRate, 0.25);
  EXPECT_DOUBLE_EQ(read.loadSeconds, 2);
  EXPECT_DOUBLE_EQ(read.interstitialCloseAfterSeconds, 4);
  EXPECT_DOUBLE_EQ(read.videoSeconds, 6);
  EXPECT_DOUBLE_EQ(read.rewardAmount, 10);
  EXPECT_EQ(read.rewardType, "gems");
  // A setting that is left out keeps its default.
  EXPECT_DOUBLE_EQ(StandInConfig::FromJson(nlohmann::json::object()).loadSeconds, StandInConfig{}.loadSeconds);

  // A rate above 1, negative times, an excessive length, wrong types and a document that is not an
  // object are all refused with the same exception, rather than corrected.
  for (const char* bad : {R"({"fillRate": 1.5})", R"({"fillRate": "high"})", R"({"loadSeconds": -1})",
                          R"({"videoSeconds": 1e12})", R"({"interstitialCapSeconds": -5})", R"({"rewardType": 5})", R"([1, 2])"}) {
    EXPECT_THROW(StandInConfig::FromJson(nlohmann::json::parse(bad)), std::invalid_argument) << bad;
  }
}

// The whole game on the stand-in, as the window runs it.
class GameOnNetworkTest : public ::testing::Test {
 protected:
  GameOnNetworkTest() {
    log.SetEchoToStderr(false);
    // Registered before the game exists, so the lines of its start-up are collected too.
    log.AddCallback([this](const std::string& message, const std::string&, platform::LogType) {
      logs.push_back(message);
    });
  }
  void Boot(StandInConfig config) {
    // Each roll is 0, so a request fails on account of the cap and not by chance.
    sdk = std::make_unique<NetworkSdk>(sdkClock, config, [] { return 0.0; });
    const auto& content = lifetest::TestContent();
    backends = std::make_unique<app::Backends>(app::Backends{store, gameClock, log, audio, pictures, opener, shares,
                                                             *sdk, {"com.example.lifesim", "lifesim"}, content, true});
    game = std::make_unique<app::Game>(*backends);
    // Creates a character as a player would, in the order the screens need: portrait, name,
    // proceed. An empty answer from Press means it succeeded.
    ASSERT_EQ(game->Press("GameManager.OnClickChooseAvatar", "1"), "");
    game->ui().Get("nameText").SetText("Alex");
    ASSERT_EQ(game->Press("GameManager.OnClickProceed", ""), "");
    game->ui().Get("tutorialPanel").Hide();
  }
  // Both clocks move on; then what the SDK reported is handed to the main thread.
  void Advance(double seconds) {
    // The order carries events through: the game's time moves, the SDK's clock follows to the same
    // second, WaitIdle lets its thread report, and RunPosted runs the game's handlers here.
    // Advance(0) therefore delivers what is already due without passing time. A load requested by
    // one of those handlers needs a further Advance to end.
    game->loop().Advance(gameClock, seconds);
    sdkClock.Set(gameClock.Now());
    sdk->WaitIdle();
    game->loop().RunPosted();
  }
  void Call(const std::string& handler, const std::string& arg = "") { ASSERT_EQ(game->Call(handler, arg), ""); }
  // Compares whole lines; part of a line does not count.
  bool Logged(const std::string& line) const { return std::find(logs.begin(), logs.end(), line) != logs.end(); }

  platform::MemoryPrefStore store;
  platform::ManualClock gameClock;
  SharedClock sdkClock;
  platform::Logger log;
  platform::RecordingAudio audio;
  platform::NamedPictures pictures{{"Profile1", "tick", "cross"}};
  platform::RecordingOpener opener;
  platform::RecordingShareSheet shares;
  std::vector<std::string> logs;
  // The order of these three matters at the end: the game is destroyed first, then its backends,
  // then the SDK its adverts came from.
  std::unique_ptr<NetworkSdk> sdk;
  std::unique_ptr<app::Backends> backends;
  std::unique_ptr<app::Game> game;
};

TEST_F(GameOnNetworkTest, APurchaseShowsTheLoadedInterstitialAndClosingRequestsAnother) {
  StandInConfig config;
  config.fillRate = 1;
  // Without a cap the request made on closing can fill at once, just 3 seconds after the last
  // showing.
  config.interstitialCapSeconds = 0;
  Boot(config);
  Advance(config.loadSeconds);
  ASSERT_TRUE(Logged("HandleInterstitialLoaded event received"));
  Call("GameManager.PurchaseCoins", "100000");
  // Clears the start-up and coin lines, because the check after the close compares the complete
  // log.
  logs.clear();
  Call("ItemsPanelScript.OnClickBuyTransport", "1");
  EXPECT_EQ(sdk->overlay().kind, Kind::Interstitial);
  Advance(config.interstitialCloseAfterSeconds);
  ASSERT_TRUE(sdk->Close());
  // The close was reported on the SDK's thread; this brings it to the game, whose handler then
  // requests the next advert.
  Advance(0);
  EXPECT_EQ(logs, (Lines{"HandleInterstitialOpened event received", "HandleInterstitialClosed event received"}));
  // The next one loads on its own, ready for the next purchase.
  Advance(config.loadSeconds);
  EXPECT_TRUE(Logged("HandleInterstitialLoaded event received"));
  // The SDK reports on its own thread, so a count of 0 shows that the handlers were handed over to
  // the main thread.
  EXPECT_EQ(services::AdMob::o->handlersOffMainThread(), 0);
}

TEST_F(GameOnNetworkTest, PurchasesWithinAMinuteOfAnAdvertShowTheirMessages) {
  StandInConfig config;  // the settings' cap: one interstitial a minute
  config.fillRate = 1;
  Boot(config);
  Advance(config.loadSeconds);
  Call("GameManager.PurchaseCoins", "100000");
  Advance(6);  // the coins' confirmation goes
  Call("ItemsPanelScript.OnClickBuyTransport", "1");
  ASSERT_EQ(sdk->overlay().kind, Kind::Interstitial);
  // The advert was shown at 7.5 seconds (1.5 + 6) and closes at 10.5. The next request follows at
  // once, 3 seconds into the 60 of the cap, and its refusal arrives at 12.
  Advance(config.interstitialCloseAfterSeconds);
  ASSERT_TRUE(sdk->Close());
  Advance(0);
  Advance(config.loadSeconds);  // the next one, asked for at once, gets no fill
  EXPECT_TRUE(Logged("HandleInterstitialFailedToLoad event received with message: No fill")) << ::testing::PrintToString(logs);

  // Each purchase in the rest of the minute shows its message, uncovered, for its two seconds.
  for (const char* transport : {"2", "3"}) {
    SCOPED_TRACE(transport);
    Call("ItemsPanelScript.OnClickBuyTransport", transport);
    EXPECT_EQ(sdk->overlay().kind, Kind::None);
    EXPECT_TRUE(game->ui().Get("infoPanel").visible());
    // The message is there at 1.9 seconds and gone at 2.1, which brackets its two seconds without
    // relying on the exact moment.
    Advance(1.9);
    EXPECT_TRUE(game->ui().Get("infoPanel").visible());
    EXPECT_EQ(sdk->overlay().kind, Kind::None);
    Advance(0.2);
    EXPECT_FALSE(game->ui().Get("infoPanel").visible());
  }

  // Once the minute is over, the next request fills and the purchase after it shows the advert.
  Advance(60);
  Call("ItemsPanelScript.OnClickBuyTransport", "4");
  Advance(1 + config.loadSeconds);
  EXPECT_TRUE(Logged("HandleInterstitialLoaded event received"));
  Call("ItemsPanelScript.OnClickBuyTransport", "5");
  EXPECT_EQ(sdk->overlay().kind, Kind::Interstitial);
}

TEST_F(GameOnNetworkTest, AVideoWatchedToItsEndRevivesWithTheFixedRewardOnce) {
  StandInConfig config;
  config.fillRate = 1;
  config.rewardAmount = 1e6;
  Boot(config);
  Advance(config.loadSeconds);
  // No interstitial covers the death panel.
  Call("GameManager.Die", "1");
  ASSERT_EQ(sdk->overlay().kind, Kind::None);
  auto& record = *game::GameManager::instance->dataNew;
  record.health = 60;  // below the totals, so that the reward shows
  record.hunger = 70;
  ASSERT_EQ(game->Press("GameManager.WatchVide", ""), "");
  EXPECT_EQ(sdk->overlay().kind, Kind::Video);
  Advance(config.videoSeconds);
  EXPECT_TRUE(Logged("HandleRewardBasedVideoRewarded event received for 1000000 " + config.rewardType));
  EXPECT_TRUE(Logged("HandleRewardBasedVideoClosed event received"));
  const auto& totals = lifetest::TestContent().catalogue;
  EXPECT_EQ(store.GetInt("Health", -1), std::min(110, totals.totalHealth));
  EXPECT_EQ(store.GetInt("Hunger", -1), std::min(120, totals.totalHunger));
  EXPECT_FALSE(game->ui().Get("diePanel").visible());
  EXPECT_EQ(sdk->overlay().kind, Kind::None);
}

}  // namespace
