/*
 * Plays the part of an advertising SDK by writing the game's calls down as lines of text and
 * reporting events only when Fire is called. Each advert shares an AdState with the SDK, which
 * keeps the newest one per format, so Fire reaches the subscriber without holding the advert
 * itself. Fire picks the state, turns the event line into a callback and runs it on a new thread.
 * The SDK's mutex guards the call log and the current states, and each state's mutex guards its
 * callbacks. Adverts keep a plain reference to the SDK, so it must outlive them.
 */
#include "platform/ads/scripted_ads.h"

#include <atomic>
#include <sstream>
#include <thread>

#include "platform/number.h"

namespace platform::ads {

// Stays alive while either the advert or the SDK holds it, so Fire can still look at the state of
// an advert that is already gone.
struct ScriptedSdk::AdState {
  std::string kind;  // "banner", "interstitial", "video"
  std::mutex mutex;
  AdEvents events;
  bool subscribed = false;
  // Atomic, like destroyed, because IsLoaded, Show and the first check in Fire use these flags
  // without taking the mutex.
  std::atomic<bool> loaded{false};
  std::atomic<bool> destroyed{false};
};

namespace {

using State = ScriptedSdk::AdState;

// Marks an advert destroyed under its lock, so that an event being delivered
// has finished and no later one starts.
void Detach(State& state) {
  std::lock_guard lock(state.mutex);
  state.destroyed = true;
  state.loaded = false;
  // Dropping the callbacks also releases what they captured. Nothing sets destroyed back, so
  // running this twice, from Destroy and then from the destructor, does no more than running it
  // once.
  state.events = AdEvents{};
}

class ScriptedBanner : public BannerView {
 public:
  ScriptedBanner(ScriptedSdk& sdk, std::shared_ptr<State> state) : sdk_(sdk), state_(std::move(state)) {}
  // Going away quietly, as on a game's end: no call is recorded, but nothing more is reported.
  ~ScriptedBanner() override { Detach(*state_); }
  void Subscribe(AdEvents events) override {
    std::lock_guard lock(state_->mutex);
    state_->events = std::move(events);
    state_->subscribed = true;
  }
  void LoadAd(const AdRequest&) override { sdk_.Record("banner.load"); }
  void Show() override { sdk_.Record("banner.show"); }
  void Destroy() override {
    sdk_.Record("banner.destroy");
    Detach(*state_);
  }

 private:
  ScriptedSdk& sdk_;
  std::shared_ptr<State> state_;
};

class ScriptedInterstitial : public InterstitialAd {
 public:
  ScriptedInterstitial(ScriptedSdk& sdk, std::shared_ptr<State> state) : sdk_(sdk), state_(std::move(state)) {}
  // Going away quietly, as on a game's end: no call is recorded, but nothing more is reported.
  ~ScriptedInterstitial() override { Detach(*state_); }
  void Subscribe(AdEvents events) override {
    std::lock_guard lock(state_->mutex);
    state_->events = std::move(events);
    state_->subscribed = true;
  }
  void LoadAd(const AdRequest&) override { sdk_.Record("interstitial.load"); }
  bool IsLoaded() override {
    sdk_.Record("interstitial.isloaded");
    return state_->loaded && !state_->destroyed;
  }
  void Show() override {
    sdk_.Record("interstitial.show");
    // Showing uses the advert up: IsLoaded answers false until another "loaded" event is fired. No
    // "opened" or "closed" follows by itself; the script has to fire them.
    state_->loaded = false;
  }
  void Destroy() override {
    sdk_.Record("interstitial.destroy");
    Detach(*state_);
  }

 private:
  ScriptedSdk& sdk_;
  std::shared_ptr<State> state_;
};

// Has no Destroy and never detaches: the one instance belongs to the SDK and serves every video,
// so its state is never marked destroyed.
class ScriptedVideo : public RewardBasedVideoAd {
 public:
  ScriptedVideo(ScriptedSdk& sdk, std::shared_ptr<State> state) : sdk_(sdk), state_(std::move(state)) {}
  void Subscribe(AdEvents events) override {
    std::lock_guard lock(state_->mutex);
    state_->events = std::move(events);
    state_->subscribed = true;
  }
  void LoadAd(const AdRequest&, const std::string& unitId) override { sdk_.Record("video.load " + unitId); }
  bool IsLoaded() override {
    sdk_.Record("video.isloaded");
    return state_->loaded;
  }
  void Show() override {
    sdk_.Record("video.show");
    state_->loaded = false;
  }

 private:
  ScriptedSdk& sdk_;
  std::shared_ptr<State> state_;
};

}  // namespace

ScriptedSdk::ScriptedSdk() : video_(std::make_shared<AdState>()) {
  // The video's state exists from the start, so Fire accepts video events even before the game has
  // asked for the instance.
  video_->kind = "video";
  videoAd_ = std::make_unique<ScriptedVideo>(*this, video_);
}

ScriptedSdk::~ScriptedSdk() = default;

void ScriptedSdk::Record(std::string call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

std::vector<std::string> ScriptedSdk::TakeCalls() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  // Swapping under the lock empties the log in the same step, so a call recorded meanwhile lands
  // either in this batch or in the next, never in both.
  out.swap(calls_);
  return out;
}

void ScriptedSdk::SetiOSAppPauseOnBackground(bool on) { Record(std::string("pause-option ") + (on ? "on" : "off")); }
void ScriptedSdk::Initialize(const std::string& appId) { Record("initialize " + appId); }
RewardBasedVideoAd& ScriptedSdk::RewardBasedVideoInstance() { return *videoAd_; }

std::unique_ptr<BannerView> ScriptedSdk::CreateBanner(const std::string& unitId, int width, int height,
                                                      AdPosition position) {
  // Unit "a" at 320 by 50 on top is recorded as "banner.create a 320x50 top". Record takes mutex_
  // itself, so it must not be called inside the locked block below.
  Record("banner.create " + unitId + " " + std::to_string(width) + "x" + std::to_string(height) + " " +
         (position == AdPosition::Top ? "top" : "bottom"));
  auto state = std::make_shared<AdState>();
  state->kind = "banner";
  {
    std::lock_guard lock(mutex_);
    // The new banner takes over the slot. An older one keeps its own state and still records
    // calls, but Fire no longer reaches it.
    banner_ = state;
  }
  return std::make_unique<ScriptedBanner>(*this, state);
}

std::unique_ptr<InterstitialAd> ScriptedSdk::CreateInterstitial(const std::string& unitId) {
  Record("interstitial.create " + unitId);
  auto state = std::make_shared<AdState>();
  state->kind = "interstitial";
  {
    std::lock_guard lock(mutex_);
    interstitial_ = state;
  }
  return std::make_unique<ScriptedInterstitial>(*this, state);
}

std::string ScriptedSdk::Fire(const std::string& format, const std::string& eventLine) {
  std::shared_ptr<AdState> state;
  {
    std::lock_guard lock(mutex_);
    if (format == "banner") state = banner_;
    else if (format == "interstitial") state = interstitial_;
    else if (format == "video") state = video_;
    else return "unknown advert format: " + format + " (banner, interstitial or video)";
  }
  // The state is null until the first advert of the format is created. This early check gives the
  // script an error text; the one on the thread covers an advert destroyed in between.
  if (!state || state->destroyed) return "there is no current " + format + " advert";

  std::istringstream in(eventLine);
  std::string event;
  in >> event;
  std::string rest;
  // Skips the blanks after the event word and keeps the rest whole, so "failed no fill" gives
  // "failed" and "no fill". With nothing after the word, rest stays empty.
  std::getline(in >> std::ws, rest);
  const bool isVideo = format == "video";

  std::function<void(AdEvents&)> deliver;
  if (event == "loaded") {
    // The flag is set before the callback runs, so a subscriber that asks IsLoaded from inside it
    // gets true. It is set even when nobody has subscribed.
    deliver = [state](AdEvents& e) { state->loaded = true; if (e.loaded) e.loaded(); };
  } else if (event == "failed") {
    deliver = [state, rest](AdEvents& e) { state->loaded = false; if (e.failedToLoad) e.failedToLoad(rest); };
  } else if (event == "opened") {
    deliver = [](AdEvents& e) { if (e.opening) e.opening(); };
  } else if (event == "started" && isVideo) {
    deliver = [](AdEvents& e) { if (e.started) e.started(); };
  } else if (event == "rewarded" && isVideo) {
    // The amount is one number; the type is the rest of the line, any text at all.
    const auto space = rest.find(' ');
    // For "5 gold coins" the space is at 1, the amount is "5" and the type starts at 2 as "gold
    // coins". Without a space the whole text is the amount and the type is empty.
    const std::string amountText = rest.substr(0, space);
    const auto typeStart = space == std::string::npos ? std::string::npos : rest.find_first_not_of(' ', space);
    const std::string type = typeStart == std::string::npos ? "" : rest.substr(typeStart);
    double amount = 0;
    if (!ParseNumber(amountText, amount)) {
      return "rewarded needs an amount and a type: ad video rewarded <amount> <type>";
    }
    deliver = [amount, type](AdEvents& e) { if (e.rewarded) e.rewarded(amount, type); };
  } else if (event == "closed") {
    deliver = [](AdEvents& e) { if (e.closed) e.closed(); };
  } else if (event == "left") {
    deliver = [](AdEvents& e) { if (e.leftApplication) e.leftApplication(); };
  } else {
    return "unknown " + format + " event: " + event;
  }

  // The SDK reports from its own thread; the subscriber hands the event over.
  std::thread sdkThread([state, deliver] {
    // Held while the callback runs, so a callback must not subscribe to or destroy this same
    // advert: the mutex is not recursive. Show, LoadAd and IsLoaded take only the SDK's mutex,
    // which Fire has already released.
    std::lock_guard lock(state->mutex);
    if (state->destroyed) return;
    deliver(state->events);
  });
  // The caller is blocked here, so a callback that waits for the calling thread would never
  // finish.
  sdkThread.join();
  return {};
}

}  // namespace platform::ads
