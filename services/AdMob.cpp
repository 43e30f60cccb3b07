/*
 * Requests, shows and renews a banner, an interstitial and a rewarded video, and brings the SDK's
 * events back to the main thread. Start lets one controller claim the shared place, subscribes the
 * rewarded video once, and requests the interstitial and the video; the banner waits for its own
 * request. Each new banner or interstitial raises a serial number, by which late events from its
 * predecessor are recognised and dropped. The rewarded video is one shared object, so two flags
 * track its current showing and decide which callback the game gets.
 */
#include "services/AdMob.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/number.h"

namespace services {

// The controller that claimed the place in Start; null before that and again once it is destroyed.
AdMob* AdMob::o = nullptr;

namespace {
constexpr int kBannerWidth = 320;
constexpr int kBannerHeight = 50;
constexpr double kInterstitialRetryDelay = 1.0;
// A banner that failed to load is asked for again after a wait that doubles
// with each failure in a row, up to a cap, and starts again once one loads:
// a network that is down is not asked many times a second.
constexpr double kBannerRetryFirst = 5.0;
// After a successful load the waits run 5, 10, 20, 40, 80, 160, 320, and then stay at 320.
constexpr double kBannerRetryCap = 320.0;
}  // namespace

// Spells out values that are not finite before the fixed formatting. NaN needs its own test: NaN >
// 0 is false, so it would otherwise read as "-Infinity".
std::string PlainNumber(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  return platform::FixedNumber(value);
}

AdMob::AdMob(game::Platform& platform) : platform_(platform) {}

AdMob::~AdMob() {
  // A duplicate that never claimed the place must not clear the subscription of the controller
  // that did.
  if (!claimed_) return;
  // The SDK outlives the game: the shared video must stop calling into this
  // controller. The banner and interstitial go quietly with their handles.
  if (rewardBasedVideo) rewardBasedVideo->Subscribe(platform::ads::AdEvents{});
  if (o == this) o = nullptr;
}

void AdMob::Log(const std::string& line) { platform_.log.Write(line); }

// Counts handlers that run off the main thread; the total can be read through the
// handlersOffMainThread field.
void AdMob::NoteThread() {
  if (!platform_.loop.OnMainThread()) ++offMainThread_;
}

// Wraps a handler so that an SDK event, on whatever thread it arrives, is posted to the main loop.
// With a serial, the wrapper remembers the number current at subscription; a null serial, as for
// the shared video, lets every event through.
template <typename... Args>
std::function<void(Args...)> AdMob::OnMain(void (AdMob::*handler)(Args...), const std::uint64_t* serial) {
  // Read here, on the main thread, when the advert is subscribed.
  const std::uint64_t mine = serial ? *serial : 0;
  return [this, handler, serial, mine](Args... args) {
    // The arguments are copied into the event: the SDK's own may be gone by the time it runs.
    platform_.loop.Post([this, handler, serial, mine, args...] {
      // Compared when the posted call runs, not when the event arrives, so an event already queued
      // when its advert is replaced is dropped too. A banner subscribed at 3 is ignored once the
      // counter reads 4.
      if (serial && *serial != mine) return;
      (this->*handler)(args...);
    });
  };
}

void AdMob::Start() {
  if (o == nullptr) {
    o = this;
    claimed_ = true;
  } else {
    // A later duplicate gives way to the controller already in place.
    destroyed_ = true;
    // Leaves before touching the SDK, so a duplicate neither initializes it nor replaces the
    // video's subscription.
    return;
  }
  auto& sdk = platform_.ads;
  sdk.SetiOSAppPauseOnBackground(true);
  sdk.Initialize(platform_.content.settings.adAppId);
  rewardBasedVideo = &sdk.RewardBasedVideoInstance();
  // Subscribed once for the whole run: the video object is shared and kept.
  platform::ads::AdEvents events;
  events.loaded = OnMain(&AdMob::HandleRewardBasedVideoLoaded, nullptr);
  events.failedToLoad = OnMain(&AdMob::HandleRewardBasedVideoFailedToLoad, nullptr);
  events.opening = OnMain(&AdMob::HandleRewardBasedVideoOpened, nullptr);
  events.started = OnMain(&AdMob::HandleRewardBasedVideoStarted, nullptr);
  events.rewarded = OnMain(&AdMob::HandleRewardBasedVideoRewarded, nullptr);
  events.closed = OnMain(&AdMob::HandleRewardBasedVideoClosed, nullptr);
  events.leftApplication = OnMain(&AdMob::HandleRewardBasedVideoLeftApplication, nullptr);
  // Comes before the first video request below, so that the handlers are in place for that load.
  rewardBasedVideo->Subscribe(std::move(events));
  RequestInterstitial();
  RequestRewardBasedVideo();
}

void AdMob::RequestBanner() {
  if (bannerView) bannerView->Destroy();
  // Must be raised before OnMain reads it below; raised afterwards, it would make the new banner's
  // own events look outdated.
  ++bannerSerial_;
  bannerView = platform_.ads.CreateBanner(platform_.content.settings.bannerUnitId, kBannerWidth, kBannerHeight,
                                          platform::ads::AdPosition::Top);
  platform::ads::AdEvents events;
  events.loaded = OnMain(&AdMob::HandleAdLoaded, &bannerSerial_);
  events.failedToLoad = OnMain(&AdMob::HandleAdFailedToLoad, &bannerSerial_);
  events.opening = OnMain(&AdMob::HandleAdOpened, &bannerSerial_);
  events.closed = OnMain(&AdMob::HandleAdClosed, &bannerSerial_);
  events.leftApplication = OnMain(&AdMob::HandleAdLeftApplication, &bannerSerial_);
  bannerView->Subscribe(std::move(events));
  bannerView->LoadAd(platform::ads::AdRequest{});
}

void AdMob::RequestInterstitial() {
  // Also while it is still loading: only the newest interstitial may load.
  if (interstitial) interstitial->Destroy();
  ++interstitialSerial_;
  interstitial = platform_.ads.CreateInterstitial(platform_.content.settings.interstitialUnitId);
  platform::ads::AdEvents events;
  events.loaded = OnMain(&AdMob::HandleInterstitialLoaded, &interstitialSerial_);
  events.failedToLoad = OnMain(&AdMob::HandleInterstitialFailedToLoad, &interstitialSerial_);
  events.opening = OnMain(&AdMob::HandleInterstitialOpened, &interstitialSerial_);
  events.closed = OnMain(&AdMob::HandleInterstitialClosed, &interstitialSerial_);
  events.leftApplication = OnMain(&AdMob::HandleInterstitialLeftApplication, &interstitialSerial_);
  interstitial->Subscribe(std::move(events));
  interstitial->LoadAd(platform::ads::AdRequest{});
}

// Loads into the existing shared object instead of creating a new one, so there is no serial to
// raise. Does nothing until Start has set the video.
void AdMob::RequestRewardBasedVideo() {
  if (rewardBasedVideo) {
    rewardBasedVideo->LoadAd(platform::ads::AdRequest{}, platform_.content.settings.rewardedVideoUnitId);
  }
}

// When nothing is loaded, this call shows nothing: it only schedules a fresh request, and the
// caller has to ask again later.
void AdMob::show_Interstitial() {
  if (interstitial && interstitial->IsLoaded()) {
    interstitial->Show();
    return;
  }
  Log("Interstitial is not ready yet");
  LoadInter();
}

void AdMob::LoadInter() {
  platform_.scheduler.After(kInterstitialRetryDelay, [this] { RequestInterstitial(); });
}

void AdMob::showbanner() {
  if (bannerView) bannerView->Show();
}

// Returns whether a showing was started, not whether a reward was earned; that arrives later
// through the callbacks.
bool AdMob::ShowRewardBasedVideo() {
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
    videoShowing_ = true;
    // Cleared for each showing, or a reward from the previous one would hide an early close.
    videoRewarded_ = false;
    rewardBasedVideo->Show();
    return true;
  }
  Log("Reward based video ad is not ready yet");
  RequestRewardBasedVideo();
  return false;
}

void AdMob::HandleAdLoaded() {
  NoteThread();
  Log("HandleAdLoaded event received");
  // A success ends the run of failures, so the next failure waits the shortest time again.
  bannerRetryDelay_ = kBannerRetryFirst;
  showbanner();
}

void AdMob::HandleAdFailedToLoad(const std::string& message) {
  NoteThread();
  Log("HandleFailedToReceiveAd event received with message: " + message);
  // A banner requested again in the meantime makes this retry needless.
  const std::uint64_t failed = bannerSerial_;
  // If the serial was 4 at the failure and another request has made it 5, the timer finds them
  // different and does nothing.
  platform_.scheduler.After(bannerRetryDelay_, [this, failed] {
    if (bannerSerial_ == failed) RequestBanner();
  });
  // Doubled only after the timer is set, so this failure uses the old wait and the next one the
  // longer.
  bannerRetryDelay_ = std::min(bannerRetryDelay_ * 2, kBannerRetryCap);
}

void AdMob::HandleAdOpened() { NoteThread(); Log("HandleAdOpened event received"); }
void AdMob::HandleAdClosed() { NoteThread(); Log("HandleAdClosed event received"); }
void AdMob::HandleAdLeftApplication() { NoteThread(); Log("HandleAdLeftApplication event received"); }
void AdMob::HandleInterstitialLoaded() { NoteThread(); Log("HandleInterstitialLoaded event received"); }

// Sets no timer, unlike the banner; show_Interstitial schedules a new request when it finds
// nothing loaded.
void AdMob::HandleInterstitialFailedToLoad(const std::string& message) {
  NoteThread();
  Log("HandleInterstitialFailedToLoad event received with message: " + message);
}

void AdMob::HandleInterstitialOpened() { NoteThread(); Log("HandleInterstitialOpened event received"); }

void AdMob::HandleInterstitialClosed() {
  NoteThread();
  Log("HandleInterstitialClosed event received");
  // Starts loading the next one as soon as this one closes, ahead of the next call to show it.
  RequestInterstitial();
}

void AdMob::HandleInterstitialLeftApplication() {
  NoteThread();
  Log("HandleInterstitialLeftApplication event received");
}

void AdMob::HandleRewardBasedVideoLoaded() { NoteThread(); Log("HandleRewardBasedVideoLoaded event received"); }

void AdMob::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  NoteThread();
  Log("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void AdMob::HandleRewardBasedVideoOpened() { NoteThread(); Log("HandleRewardBasedVideoOpened event received"); }
void AdMob::HandleRewardBasedVideoStarted() { NoteThread(); Log("HandleRewardBasedVideoStarted event received"); }
void AdMob::HandleRewardBasedVideoClosed() {
  NoteThread();
  Log("HandleRewardBasedVideoClosed event received");
  // Worked out before the flag is cleared. A close counts as early only if a showing was under way
  // and no reward came first; a second close event then finds videoShowing_ false and reports
  // nothing.
  const bool early = videoShowing_ && !videoRewarded_;
  videoShowing_ = false;
  // Called last, so if the callback starts another video, the flags it sets are not overwritten
  // here.
  if (early && onClosedEarly_) onClosedEarly_();
}

// Amount and type go only to the log; the callback gets neither. The flag is set before the
// callback, so the close that follows is not taken for an early one.
void AdMob::HandleRewardBasedVideoRewarded(double amount, const std::string& type) {
  NoteThread();
  Log("HandleRewardBasedVideoRewarded event received for " + PlainNumber(amount) + " " + type);
  videoRewarded_ = true;
  if (onReward_) onReward_();
}

void AdMob::HandleRewardBasedVideoLeftApplication() {
  NoteThread();
  Log("HandleRewardBasedVideoLeftApplication event received");
}

void AdMob::Bind(platform::Bindings& b) {
  const std::string c = "AdMob.";
  b.Add(c + "RequestBanner", [this] { RequestBanner(); });
  b.Add(c + "RequestInterstitial", [this] { RequestInterstitial(); });
  b.Add(c + "show_Interstitial", [this] { show_Interstitial(); });
  b.Add(c + "showbanner", [this] { showbanner(); });
  // The result is dropped here, so a caller by name learns the outcome only from the log or the
  // callbacks.
  b.Add(c + "ShowRewardBasedVideo", [this] { ShowRewardBasedVideo(); });
  b.Field(c + "o", [this] { return o == this; });
  // The advert fields report only whether an object exists, not whether its advert has loaded.
  b.Field(c + "bannerView", [this] { return bannerView != nullptr; });
  b.Field(c + "interstitial", [this] { return interstitial != nullptr; });
  b.Field(c + "rewardBasedVideo", [this] { return rewardBasedVideo != nullptr; });
  b.Field(c + "handlersOffMainThread", [this] { return offMainThread_; });
}

}  // namespace services
