/*
 * Simulates an ad network: adverts load, show, reward and close on timers, with no network
 * traffic. A handle given to the game and the SDK share one AdState; Load, Show and Close change
 * it under mutex_ and then schedule a job that reports the event. Jobs run on the worker thread or
 * in RunDue, and pass through Deliver, which drops events of destroyed adverts and calls the
 * subscriber without holding mutex_. Serial numbers let a job notice that a newer load or showing
 * has made it stale.
 */
#include "platform/ads/network_ads.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace platform::ads {

namespace {
// It also bounds a single sleep of the worker, which then reads the clock again.
constexpr double kLongestWait = 3600;  // seconds: no setting of the stand-in may ask for more
const char* const kNoFill = "No fill";
}  // namespace

// A null section gives the defaults, unknown keys are ignored, and the first bad entry throws.
// displayAdverts is not read here, so it stays true until the caller sets it.
StandInConfig StandInConfig::FromJson(const nlohmann::json& json) {
  StandInConfig c;
  if (json.is_null()) return c;
  if (!json.is_object()) throw std::invalid_argument("ads.standIn must be an object");
  // Leaves the default in place when the key is absent. Limits are inclusive: a fillRate of 1 is
  // accepted, while 1.5 throws "ads.standIn.fillRate must be from 0 to 1".
  auto number = [&json](const char* key, double& out, double lowest, double highest, const char* range) {
    if (!json.contains(key)) return;
    const auto& value = json.at(key);
    if (!value.is_number()) throw std::invalid_argument(std::string("ads.standIn.") + key + " must be a number");
    const double d = value.get<double>();
    // Written so that NaN fails too.
    if (!(d >= lowest && d <= highest)) {
      throw std::invalid_argument(std::string("ads.standIn.") + key + " must be " + range);
    }
    out = d;
  };
  number("fillRate", c.fillRate, 0, 1, "from 0 to 1");
  number("loadSeconds", c.loadSeconds, 0, kLongestWait, "from 0 to 3600 seconds");
  number("interstitialCloseAfterSeconds", c.interstitialCloseAfterSeconds, 0, kLongestWait, "from 0 to 3600 seconds");
  number("interstitialCapSeconds", c.interstitialCapSeconds, 0, kLongestWait, "from 0 to 3600 seconds");
  number("videoSeconds", c.videoSeconds, 0, kLongestWait, "from 0 to 3600 seconds");
  number("rewardAmount", c.rewardAmount, -1e15, 1e15, "a number between -1e15 and 1e15");
  if (json.contains("rewardType")) {
    if (!json.at("rewardType").is_string()) throw std::invalid_argument("ads.standIn.rewardType must be a text");
    c.rewardType = json.at("rewardType").get<std::string>();
  }
  return c;
}

// Held by shared_ptr in the handle and in scheduled jobs, so a job that runs after its handle is
// gone still finds the destroyed flag. The kind never changes once the advert is created; the
// flags, events and serial need mutex_.
struct NetworkSdk::AdState {
  enum class Kind { Banner, Interstitial, Video };
  Kind kind = Kind::Interstitial;
  std::string unitId;
  int width = 0;
  int height = 0;
  AdPosition position = AdPosition::Top;
  AdEvents events;
  bool loaded = false;
  bool destroyed = false;
  bool shown = false;  // banners: asked to show
  std::uint64_t loadSerial = 0;  // only the newest load of an advert ends
};

// What an advert handle asks of the SDK, shared by the three kinds.
class NetworkAd {
 public:
  NetworkAd(NetworkSdk& sdk, std::shared_ptr<NetworkSdk::AdState> state) : sdk_(sdk), state_(std::move(state)) {}
  void Subscribe(AdEvents events) { sdk_.Subscribe(state_, std::move(events)); }
  void Load() { sdk_.Load(state_); }
  bool IsLoaded() const { return sdk_.IsLoaded(state_); }
  void Show() { sdk_.Show(state_); }
  void Destroy() { sdk_.Destroy(state_); }

 private:
  NetworkSdk& sdk_;
  std::shared_ptr<NetworkSdk::AdState> state_;
};

namespace {

// Destroy may run twice, once from the caller and again from the destructor; the second call only
// sets the same values.
class NetworkBanner : public BannerView {
 public:
  explicit NetworkBanner(NetworkAd ad) : ad_(std::move(ad)) {}
  // A handle let go of is a destroyed advert: it reports nothing more.
  ~NetworkBanner() override { ad_.Destroy(); }
  void Subscribe(AdEvents events) override { ad_.Subscribe(std::move(events)); }
  void LoadAd(const AdRequest&) override { ad_.Load(); }
  void Show() override { ad_.Show(); }
  void Destroy() override { ad_.Destroy(); }

 private:
  NetworkAd ad_;
};

class NetworkInterstitial : public InterstitialAd {
 public:
  explicit NetworkInterstitial(NetworkAd ad) : ad_(std::move(ad)) {}
  ~NetworkInterstitial() override { ad_.Destroy(); }
  void Subscribe(AdEvents events) override { ad_.Subscribe(std::move(events)); }
  void LoadAd(const AdRequest&) override { ad_.Load(); }
  bool IsLoaded() override { return ad_.IsLoaded(); }
  void Show() override { ad_.Show(); }
  void Destroy() override { ad_.Destroy(); }

 private:
  NetworkAd ad_;
};

// Unlike the other two it has no Destroy: the SDK owns this single object and keeps it for its own
// lifetime.
class NetworkVideo : public RewardBasedVideoAd {
 public:
  explicit NetworkVideo(NetworkAd ad) : ad_(std::move(ad)) {}
  void Subscribe(AdEvents events) override { ad_.Subscribe(std::move(events)); }
  // The network serves every unit the same way; the unit only names the advert.
  void LoadAd(const AdRequest&, const std::string&) override { ad_.Load(); }
  bool IsLoaded() override { return ad_.IsLoaded(); }
  void Show() override { ad_.Show(); }

 private:
  NetworkAd ad_;
};

// The engine sits behind a shared_ptr so that copies of the returned function continue one
// sequence. It has no lock of its own; Load calls it under mutex_.
std::function<double()> SeededRandom() {
  auto engine = std::make_shared<std::mt19937>(std::random_device{}());
  return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

}  // namespace

NetworkSdk::NetworkSdk(const Clock& clock, StandInConfig config, std::function<double()> random, Timers timers)
    : clock_(clock), config_(std::move(config)), random_(random ? std::move(random) : SeededRandom()), timers_(clock) {
  video_ = std::make_shared<AdState>();
  video_->kind = AdState::Kind::Video;
  videoAd_ = std::make_unique<NetworkVideo>(NetworkAd(*this, video_));
  if (timers == Timers::OwnThread) worker_ = std::thread([this] { WorkerLoop(); });
}

// Jobs still waiting are dropped, but one already running is finished first. Must not be reached
// from an event on the worker, since a thread cannot join itself.
NetworkSdk::~NetworkSdk() {
  if (!worker_.joinable()) return;
  {
    // Set under the lock so the worker cannot miss it between testing stop_ and going to sleep.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void NetworkSdk::SetiOSAppPauseOnBackground(bool) {}
void NetworkSdk::Initialize(const std::string&) {}
RewardBasedVideoAd& NetworkSdk::RewardBasedVideoInstance() { return *videoAd_; }

std::unique_ptr<BannerView> NetworkSdk::CreateBanner(const std::string& unitId, int width, int height,
                                                     AdPosition position) {
  auto state = std::make_shared<AdState>();
  state->kind = AdState::Kind::Banner;
  state->unitId = unitId;
  state->width = width;
  state->height = height;
  state->position = position;
  {
    // Only the newest banner is kept for drawing. An older one still reports its events but no
    // longer appears in banner().
    std::lock_guard lock(mutex_);
    banner_ = state;
  }
  return std::make_unique<NetworkBanner>(NetworkAd(*this, state));
}

std::unique_ptr<InterstitialAd> NetworkSdk::CreateInterstitial(const std::string& unitId) {
  auto state = std::make_shared<AdState>();
  state->kind = AdState::Kind::Interstitial;
  state->unitId = unitId;
  return std::make_unique<NetworkInterstitial>(NetworkAd(*this, state));
}

// Returns a copy, so the window can draw it without a lock. With a 3 second countdown, an
// interstitial shown 1 second ago has 2 seconds left and cannot be closed; after 3.5 seconds it
// reads 0 and can be.
NetworkSdk::Overlay NetworkSdk::overlay() const {
  std::lock_guard lock(mutex_);
  Overlay o;
  if (!showing_) return o;
  const double elapsed = clock_.Now() - showingSince_;
  o.unitId = showing_->unitId;
  if (showing_->kind == AdState::Kind::Video) {
    o.kind = Overlay::Kind::Video;
    o.secondsLeft = std::max(0.0, config_.videoSeconds - elapsed);
    o.closable = true;
  } else {
    o.kind = Overlay::Kind::Interstitial;
    const double left = config_.interstitialCloseAfterSeconds - elapsed;
    o.secondsLeft = std::max(0.0, left);
    o.closable = left <= 0;
  }
  return o;
}

NetworkSdk::Banner NetworkSdk::banner() const {
  std::lock_guard lock(mutex_);
  const auto& b = banner_;
  // Loading again clears the loaded flag, so a visible banner disappears until the new load fills.
  if (!b || b->destroyed || !b->shown || !b->loaded) return {};
  return Banner{true, b->width, b->height, b->position, b->unitId};
}

// Uncovers the game at once; the closed event follows as a job, so that it comes from the same
// thread as the other events.
bool NetworkSdk::Close() {
  std::shared_ptr<AdState> ad;
  {
    std::lock_guard lock(mutex_);
    if (!showing_) return false;
    const bool counting = showing_->kind == AdState::Kind::Interstitial &&
                          clock_.Now() - showingSince_ < config_.interstitialCloseAfterSeconds;
    if (counting) return false;
    ad = std::move(showing_);
    showing_.reset();
    ++showSerial_;  // a video closed early never reaches its reward
  }
  Schedule(0, [this, ad] {
    Deliver(ad, [] { return true; }, [](AdEvents& e) { if (e.closed) e.closed(); });
  });
  return true;
}

void NetworkSdk::Tick() { wake_.notify_all(); }

// Call with mutex_ held. running_ covers a job already taken off the timers whose events are still
// being reported.
bool NetworkSdk::NothingDueLocked() const {
  const double due = timers_.NextDue();
  return !running_ && (due < 0 || due > clock_.Now());
}

void NetworkSdk::RunDue() {
  if (worker_.joinable()) return;
  // Read once: work falling due after this moment waits for the next call.
  const double now = clock_.Now();
  for (;;) {
    Job job;
    {
      std::lock_guard lock(mutex_);
      if (!timers_.TakeDue(now, job)) return;
    }
    // Run without mutex_, which Deliver takes itself and which cannot be locked twice by one
    // thread.
    job();
  }
}

double NetworkSdk::NextDue() const {
  if (worker_.joinable()) return -1;
  std::lock_guard lock(mutex_);
  return timers_.NextDue();
}

void NetworkSdk::WaitIdle() {
  if (!worker_.joinable()) {
    RunDue();
    return;
  }
  std::unique_lock lock(mutex_);
  // The worker may be asleep on an older reading of a clock that has since jumped. Never wait here
  // from an event on the worker: running_ would stay true and the wait would not end.
  wake_.notify_all();
  idle_.wait(lock, [this] { return stop_ || NothingDueLocked(); });
}

// Call without mutex_ held. The wake-up matters when the worker sleeps towards a later job, such
// as a video's end, and this one is due sooner.
void NetworkSdk::Schedule(double delay, Job job) {
  {
    std::lock_guard lock(mutex_);
    timers_.After(delay, std::move(job));
  }
  wake_.notify_all();
}

// Holds mutex_ except while asleep or running a job, and signals idle_ before each sleep so that
// WaitIdle can test again.
void NetworkSdk::WorkerLoop() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    const double due = timers_.NextDue();
    if (due < 0) {
      idle_.notify_all();
      wake_.wait(lock);
      continue;
    }
    const double wait = due - clock_.Now();
    if (wait > 0) {
      idle_.notify_all();
      // Woken early by a new job, a Tick or the end; otherwise at the due time.
      const auto until = std::chrono::duration<double>(std::min(wait, kLongestWait));
      // The cast rounds down, so the extra microsecond keeps the sleep from ending just before the
      // due time: a wait of 0.4 microseconds would otherwise become 0 and spin.
      wake_.wait_for(lock, std::chrono::duration_cast<std::chrono::microseconds>(until) +
                               std::chrono::microseconds(1));
      continue;
    }
    Job job;
    // The lock has been held since NextDue, so the job it announced is still there.
    timers_.TakeDue(due, job);
    running_ = true;
    lock.unlock();
    job();
    lock.lock();
    running_ = false;
  }
  // Releases a WaitIdle that would otherwise wait for work that will not run.
  idle_.notify_all();
}

void NetworkSdk::Deliver(const std::shared_ptr<AdState>& ad, const std::function<bool()>& update,
                         const std::function<void(AdEvents&)>& report) {
  // Held through the report, and recursive so that a handler may destroy its own advert. A handler
  // must not block on another thread that may be in Subscribe or Destroy, as that thread waits for
  // this lock.
  std::lock_guard delivering(deliveryMutex_);
  AdEvents events;
  {
    std::lock_guard lock(mutex_);
    if (ad->destroyed || !update()) return;
    // Reporting from a copy keeps the handlers alive even if one of them resubscribes or destroys
    // the advert.
    events = ad->events;
  }
  report(events);
}

// Replaces the whole set. Taking the delivery lock means that, when called from another thread, no
// old handler is still running on return.
void NetworkSdk::Subscribe(const std::shared_ptr<AdState>& ad, AdEvents events) {
  std::lock_guard delivering(deliveryMutex_);
  std::lock_guard lock(mutex_);
  ad->events = std::move(events);
}

void NetworkSdk::Load(const std::shared_ptr<AdState>& ad) {
  std::uint64_t serial = 0;
  bool filled = false;
  {
    std::lock_guard lock(mutex_);
    if (ad->destroyed) return;
    // Loading again starts over: whatever was loaded or on its way is replaced.
    ad->loaded = false;
    serial = ++ad->loadSerial;
    // The cap counts from the last showing to this request, not to the load's end. With a cap of
    // 60 and a showing at 100, a load at 159 is refused and one at 160 may fill.
    const bool capped = ad->kind == AdState::Kind::Interstitial && lastInterstitialShown_ &&
                        clock_.Now() - *lastInterstitialShown_ < config_.interstitialCapSeconds;
    const bool advertises = ad->kind == AdState::Kind::Video || config_.displayAdverts;
    // Drawn first, so every load uses up one random number, even a capped one. At a rate of 0.9 a
    // draw of 0.89 fills and 0.9 does not.
    filled = random_() < config_.fillRate && !capped && advertises;
  }
  Schedule(config_.loadSeconds, [this, ad, serial, filled] {
    Deliver(
        ad,
        [&ad, serial, filled] {
          // A replaced load ends silently, with neither a loaded nor a failed event: of two loads
          // asked for in quick succession, only the second reports.
          if (ad->loadSerial != serial) return false;
          ad->loaded = filled;
          return true;
        },
        [filled](AdEvents& e) {
          if (filled) {
            if (e.loaded) e.loaded();
          } else if (e.failedToLoad) {
            e.failedToLoad(kNoFill);
          }
        });
  });
}

bool NetworkSdk::IsLoaded(const std::shared_ptr<AdState>& ad) const {
  std::lock_guard lock(mutex_);
  return ad->loaded && !ad->destroyed;
}

// An interstitial or video that cannot show is ignored without an event. IsLoaded alone does not
// promise a showing, because another advert may be covering the game.
void NetworkSdk::Show(const std::shared_ptr<AdState>& ad) {
  std::uint64_t serial = 0;
  {
    std::lock_guard lock(mutex_);
    if (ad->destroyed) return;
    if (ad->kind == AdState::Kind::Banner) {
      // It appears once it has loaded, and stays until it is destroyed.
      ad->shown = true;
      return;
    }
    // Only a loaded advert shows, and only one covers the game at a time.
    if (!ad->loaded || showing_) return;
    ad->loaded = false;  // a shown advert has to be loaded again
    showing_ = ad;
    showingSince_ = clock_.Now();
    // The cap runs from the moment of showing, however long the advert stays open.
    if (ad->kind == AdState::Kind::Interstitial) lastInterstitialShown_ = showingSince_;
    serial = ++showSerial_;
  }
  const bool video = ad->kind == AdState::Kind::Video;
  Schedule(0, [this, ad, video] {
    Deliver(ad, [] { return true; }, [video](AdEvents& e) {
      if (e.opening) e.opening();
      if (video && e.started) e.started();
    });
  });
  // An interstitial has no timed end; it stays until Close or Destroy.
  if (!video) return;
  // Watched to the end: the reward, then the video closes by itself.
  Schedule(config_.videoSeconds, [this, ad, serial] {
    Deliver(
        ad,
        [this, &ad, serial] {
          // Close and Destroy raise showSerial_. A 5 second video shown as number 7 and closed
          // after 3 seconds leaves the counter at 8, so this job finds a mismatch and gives no
          // reward.
          if (showSerial_ != serial || showing_ != ad) return false;
          showing_.reset();
          ++showSerial_;
          return true;
        },
        [this](AdEvents& e) {
          // The reward comes before the close, so a listener already knows at closed whether it
          // was earned.
          if (e.rewarded) e.rewarded(config_.rewardAmount, config_.rewardType);
          if (e.closed) e.closed();
        });
  });
}

void NetworkSdk::Destroy(const std::shared_ptr<AdState>& ad) {
  // Waits for an event of this advert being reported right now; none follows.
  std::lock_guard delivering(deliveryMutex_);
  std::lock_guard lock(mutex_);
  ad->destroyed = true;
  ad->loaded = false;
  ad->shown = false;
  ad->events = AdEvents{};
  // Destroying the advert on screen uncovers the game without a closed event, since its handlers
  // have just been cleared.
  if (showing_ == ad) {
    showing_.reset();
    ++showSerial_;
  }
}

}  // namespace platform::ads
