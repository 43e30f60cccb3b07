#include "services/AdMob.h"

#include <charconv>
#include <cmath>

#include "game/GameManager.h"

namespace services {

AdMob* AdMob::o = nullptr;

namespace {
constexpr int kBannerWidth = 320;
constexpr int kBannerHeight = 50;
constexpr double kInterstitialRetryDelay = 1.0;
}  // namespace

std::string PlainNumber(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  char buffer[512];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (result.ec != std::errc()) return "0";
  return std::string(buffer, result.ptr);
}

AdMob::AdMob(game::Platform& platform) : platform_(platform) {}

AdMob::~AdMob() {
  if (claimed_ && o == this) o = nullptr;
}

void AdMob::Log(const std::string& line) { platform_.log.Write(line); }

void AdMob::NoteThread() {
  if (!platform_.loop.OnMainThread()) ++offMainThread_;
}

std::function<void()> AdMob::OnMain(void (AdMob::*handler)()) {
  return [this, handler] { platform_.loop.Post([this, handler] { (this->*handler)(); }); };
}

void AdMob::Start() {
  if (o == nullptr) {
    o = this;
    claimed_ = true;
  } else {
    // A later duplicate gives way to the controller already in place.
    destroyed_ = true;
    return;
  }
  auto& sdk = platform_.ads;
  const auto& settings = platform_.content.settings;
  sdk.SetiOSAppPauseOnBackground(true);
  sdk.Initialize(settings.adAppId);
  rewardBasedVideo = &sdk.RewardBasedVideoInstance();
  platform::ads::AdEvents events;
  events.loaded = OnMain(&AdMob::HandleRewardBasedVideoLoaded);
  events.failedToLoad = [this](const std::string& message) {
    platform_.loop.Post([this, message] { HandleRewardBasedVideoFailedToLoad(message); });
  };
  events.opening = OnMain(&AdMob::HandleRewardBasedVideoOpened);
  events.started = OnMain(&AdMob::HandleRewardBasedVideoStarted);
  events.rewarded = [this](double amount, const std::string& type) {
    platform_.loop.Post([this, amount, type] { HandleRewardBasedVideoRewarded(amount, type); });
  };
  events.closed = OnMain(&AdMob::HandleRewardBasedVideoClosed);
  events.leftApplication = OnMain(&AdMob::HandleRewardBasedVideoLeftApplication);
  rewardBasedVideo->Subscribe(std::move(events));
  RequestInterstitial();
  RequestRewardBasedVideo();
}

void AdMob::RequestBanner() {
  if (bannerView) bannerView->Destroy();
  bannerView = platform_.ads.CreateBanner(platform_.content.settings.bannerUnitId, kBannerWidth, kBannerHeight,
                                          platform::ads::AdPosition::Top);
  platform::ads::AdEvents events;
  events.loaded = OnMain(&AdMob::HandleAdLoaded);
  events.failedToLoad = [this](const std::string& message) {
    platform_.loop.Post([this, message] { HandleAdFailedToLoad(message); });
  };
  events.opening = OnMain(&AdMob::HandleAdOpened);
  events.closed = OnMain(&AdMob::HandleAdClosed);
  events.leftApplication = OnMain(&AdMob::HandleAdLeftApplication);
  bannerView->Subscribe(std::move(events));
  bannerView->LoadAd(platform::ads::AdRequest{});
}

void AdMob::RequestInterstitial() {
  if (interstitial) interstitial->Destroy();
  interstitial = platform_.ads.CreateInterstitial(platform_.content.settings.interstitialUnitId);
  platform::ads::AdEvents events;
  events.loaded = OnMain(&AdMob::HandleInterstitialLoaded);
  events.failedToLoad = [this](const std::string& message) {
    platform_.loop.Post([this, message] { HandleInterstitialFailedToLoad(message); });
  };
  events.opening = OnMain(&AdMob::HandleInterstitialOpened);
  events.closed = OnMain(&AdMob::HandleInterstitialClosed);
  events.leftApplication = OnMain(&AdMob::HandleInterstitialLeftApplication);
  interstitial->Subscribe(std::move(events));
  interstitial->LoadAd(platform::ads::AdRequest{});
}

void AdMob::RequestRewardBasedVideo() {
  if (rewardBasedVideo) {
    rewardBasedVideo->LoadAd(platform::ads::AdRequest{}, platform_.content.settings.rewardedVideoUnitId);
  }
}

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

void AdMob::ShowRewardBasedVideo() {
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
    rewardBasedVideo->Show();
    return;
  }
  Log("Reward based video ad is not ready yet");
  RequestRewardBasedVideo();
}

void AdMob::HandleAdLoaded() {
  NoteThread();
  Log("HandleAdLoaded event received");
  showbanner();
}

void AdMob::HandleAdFailedToLoad(const std::string& message) {
  NoteThread();
  Log("HandleFailedToReceiveAd event received with message: " + message);
  RequestBanner();
}

void AdMob::HandleAdOpened() { NoteThread(); Log("HandleAdOpened event received"); }
void AdMob::HandleAdClosed() { NoteThread(); Log("HandleAdClosed event received"); }
void AdMob::HandleAdLeftApplication() { NoteThread(); Log("HandleAdLeftApplication event received"); }
void AdMob::HandleInterstitialLoaded() { NoteThread(); Log("HandleInterstitialLoaded event received"); }

void AdMob::HandleInterstitialFailedToLoad(const std::string& message) {
  NoteThread();
  Log("HandleInterstitialFailedToLoad event received with message: " + message);
}

void AdMob::HandleInterstitialOpened() { NoteThread(); Log("HandleInterstitialOpened event received"); }

void AdMob::HandleInterstitialClosed() {
  NoteThread();
  Log("HandleInterstitialClosed event received");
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
void AdMob::HandleRewardBasedVideoClosed() { NoteThread(); Log("HandleRewardBasedVideoClosed event received"); }

void AdMob::HandleRewardBasedVideoRewarded(double amount, const std::string& type) {
  NoteThread();
  Log("HandleRewardBasedVideoRewarded event received for " + PlainNumber(amount) + " " + type);
  if (game::GameManager::instance) game::GameManager::instance->RewardUser();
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
  b.Add(c + "ShowRewardBasedVideo", [this] { ShowRewardBasedVideo(); });
  b.Field(c + "o", [this] { return o == this; });
  b.Field(c + "bannerView", [this] { return bannerView != nullptr; });
  b.Field(c + "interstitial", [this] { return interstitial != nullptr; });
}

}  // namespace services
