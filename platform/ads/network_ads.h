#pragma once
// The window's advertising SDK: a stand-in that behaves like an ad network.
//
// A load finishes `loadSeconds` later on the SDK's own thread, loaded or
// failed with "No fill", as the fill rate decides. Like a real network, it
// caps how often interstitials fill: a load asked for within
// `interstitialCapSeconds` of the last interstitial shown gets no fill, so
// the messages of the game are seen between adverts. A shown interstitial or
// rewarded video covers the game until it is closed; a shown banner sits at
// the top of the window once it has loaded. Every event is reported from the
// SDK's thread; the game hands it over to the main thread itself.
//
// What the window does with it, each frame:
//   - `overlay()`: what covers the game now. Kind::None draws nothing.
//     Kind::Interstitial: a full-screen advert; while `secondsLeft` > 0 a
//     countdown, then (`closable`) a close button. Kind::Video: a full-screen
//     video counting `secondsLeft` down to its reward, with a close button
//     from the start (closing early forfeits the reward). When the countdown
//     ends the SDK rewards and closes it by itself.
//     While it shows, the window keeps the game's `advertPanel` shown so no
//     click reaches the game beneath.
//   - `banner()`: when `showing`, a width x height strip at the top.
//   - `Close()`: the player pressed the overlay's close button. It does
//     nothing (returns false) while the interstitial's countdown runs.
//   - The events arrive on the game's event loop: run its posted events.
//
// The clock is injected so tests need no sleeping; it is read on the SDK's
// thread too, so it must be safe to read from any thread (RealClock is).
// The SDK must outlive every advert it created.
//
// Its timed work (a load ending, a video's reward) waits on timers of its
// own (platform::Scheduler). By default a thread of the SDK's runs them as
// they fall due; in a build without threads (platform/build.h) the window's
// loop does, with RunDue, and sleeps no longer than NextDue says, and every
// event is then reported on the window's thread.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "platform/ads.h"
#include "platform/build.h"
#include "platform/clock.h"
#include "platform/scheduler.h"

namespace platform::ads {

// The stand-in network's behaviour, from the settings file ("ads.standIn").
struct StandInConfig {
  double fillRate = 0.9;  // share of loads that end loaded, 0..1
  double loadSeconds = 1.5;
  double interstitialCloseAfterSeconds = 3;
  double interstitialCapSeconds = 60;  // 0: no cap
  double videoSeconds = 5;
  double rewardAmount = 50;
  std::string rewardType = "coins";
  // Whether interstitials and banners fill at all. A stand-in has nothing
  // to advertise to a player, so only a developer sees them; the rewarded
  // video that revives a character fills either way.
  bool displayAdverts = true;

  // Missing entries keep their defaults. Throws std::invalid_argument naming
  // the entry when one has the wrong type or lies outside its range.
  static StandInConfig FromJson(const nlohmann::json& json);
};

class NetworkAd;

class NetworkSdk : public Sdk {
 public:
  struct Overlay {
    enum class Kind { None, Interstitial, Video };
    Kind kind = Kind::None;
    double secondsLeft = 0;  // interstitial: until it can be closed; video: until the reward
    bool closable = false;
    std::string unitId;
  };
  struct Banner {
    bool showing = false;
    int width = 0;
    int height = 0;
    AdPosition position = AdPosition::Top;
    std::string unitId;
  };

  // Who runs the SDK's timers.
  enum class Timers { OwnThread, CallersLoop };
  // `random` gives numbers in [0, 1) for the fill; by default a seeded generator.
  NetworkSdk(const Clock& clock, StandInConfig config, std::function<double()> random = {},
             Timers timers = platform::kThreads ? Timers::OwnThread : Timers::CallersLoop);
  ~NetworkSdk() override;
  NetworkSdk(const NetworkSdk&) = delete;
  NetworkSdk& operator=(const NetworkSdk&) = delete;

  void SetiOSAppPauseOnBackground(bool on) override;
  void Initialize(const std::string& appId) override;
  RewardBasedVideoAd& RewardBasedVideoInstance() override;
  std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, int width, int height,
                                           AdPosition position) override;
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;

  Overlay overlay() const;
  Banner banner() const;
  bool Close();

  // Wakes the SDK's thread to look at the clock again; only a clock that
  // jumps (a manual one) needs it.
  void Tick();
  // Blocks until every event due by the clock's time has been reported (tests).
  void WaitIdle();
  // With Timers::CallersLoop: runs, on the calling thread, the timed work
  // due by the clock's time. With its own thread it does nothing.
  void RunDue();
  // With Timers::CallersLoop: when the next timed work falls due, in the
  // clock's seconds. Negative when none waits, or the SDK's thread runs it.
  double NextDue() const;

 private:
  friend class NetworkAd;
  struct AdState;
  using Job = std::function<void()>;

  void Schedule(double delay, Job job);
  void WorkerLoop();
  bool NothingDueLocked() const;
  // Reports an event of an advert on the SDK's thread, unless it has been
  // destroyed: `update` runs first under the state lock and may cancel it.
  void Deliver(const std::shared_ptr<AdState>& ad, const std::function<bool()>& update,
               const std::function<void(AdEvents&)>& report);

  // What the advert handles ask for.
  void Subscribe(const std::shared_ptr<AdState>& ad, AdEvents events);
  void Load(const std::shared_ptr<AdState>& ad);
  bool IsLoaded(const std::shared_ptr<AdState>& ad) const;
  void Show(const std::shared_ptr<AdState>& ad);
  void Destroy(const std::shared_ptr<AdState>& ad);

  const Clock& clock_;
  const StandInConfig config_;
  std::function<double()> random_;

  // Guards everything below. Reporting an event holds deliveryMutex_ as
  // well (taken first), so a destroy waits for an event in flight.
  mutable std::mutex mutex_;
  std::recursive_mutex deliveryMutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  Scheduler timers_;
  bool running_ = false;
  bool stop_ = false;

  std::shared_ptr<AdState> showing_;  // the interstitial or video covering the game
  double showingSince_ = 0;
  std::optional<double> lastInterstitialShown_;  // for the frequency cap
  std::uint64_t showSerial_ = 0;  // which showing a video's end belongs to
  std::shared_ptr<AdState> banner_;  // the newest banner

  std::shared_ptr<AdState> video_;
  std::unique_ptr<RewardBasedVideoAd> videoAd_;
  std::thread worker_;  // started once everything else exists; none with Timers::CallersLoop
};

}  // namespace platform::ads
