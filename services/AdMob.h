#pragma once
// The advertising controller: initialises the SDK, keeps one interstitial
// and one rewarded video requested, can request and show a banner, logs
// every advert event, and hands a finished rewarded video to whoever the
// game that built it says.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/Adverts.h"
#include "game/Platform.h"
#include "platform/ads.h"
#include "platform/bindings.h"

namespace services {

class AdMob : public game::Adverts {
 public:
  static AdMob* o;

  explicit AdMob(game::Platform& platform);
  ~AdMob() override;
  AdMob(const AdMob&) = delete;
  AdMob& operator=(const AdMob&) = delete;

  void Start();
  void Bind(platform::Bindings& bindings);
  // What runs when the SDK reports that a rewarded video was watched to the end.
  void OnReward(std::function<void()> reward) { onReward_ = std::move(reward); }
  // What runs when a video that was shown is closed before its reward.
  void OnClosedEarly(std::function<void()> closed) { onClosedEarly_ = std::move(closed); }

  void RequestBanner();
  void RequestInterstitial();
  void show_Interstitial() override;
  void showbanner();
  bool ShowRewardBasedVideo() override;

  // Banner events.
  void HandleAdLoaded();
  void HandleAdFailedToLoad(const std::string& message);
  void HandleAdOpened();
  void HandleAdClosed();
  void HandleAdLeftApplication();
  // Interstitial events.
  void HandleInterstitialLoaded();
  void HandleInterstitialFailedToLoad(const std::string& message);
  void HandleInterstitialOpened();
  void HandleInterstitialClosed();
  void HandleInterstitialLeftApplication();
  // Rewarded-video events.
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoRewarded(double amount, const std::string& type);
  void HandleRewardBasedVideoLeftApplication();

  // How many event handlers have run off the main thread; always 0, tests check it.
  int handlersOffMainThread() const { return offMainThread_; }
  bool destroyed() const { return destroyed_; }

 private:
  void RequestRewardBasedVideo();
  void LoadInter();
  void Log(const std::string& line);
  // Wraps a handler so that the SDK's event, reported on any thread, runs it
  // on the main thread, and only while the advert that reported it is still
  // the current one (`serial` names the advert's counter; null for the
  // shared video, which is never replaced).
  template <typename... Args>
  std::function<void(Args...)> OnMain(void (AdMob::*handler)(Args...), const std::uint64_t* serial);
  void NoteThread();

  std::unique_ptr<platform::ads::BannerView> bannerView;
  std::unique_ptr<platform::ads::InterstitialAd> interstitial;
  platform::ads::RewardBasedVideoAd* rewardBasedVideo = nullptr;

  game::Platform& platform_;
  std::function<void()> onReward_;
  std::function<void()> onClosedEarly_;
  // Between showing the video and its closing: whether it has rewarded yet.
  bool videoShowing_ = false;
  bool videoRewarded_ = false;
  // Counts the banners and interstitials created, so that an event of one
  // that has been destroyed since is dropped even when it was already queued.
  std::uint64_t bannerSerial_ = 0;
  std::uint64_t interstitialSerial_ = 0;
  // How long the next retry of a failed banner waits, in seconds.
  double bannerRetryDelay_ = 5.0;
  bool claimed_ = false;
  bool destroyed_ = false;
  int offMainThread_ = 0;
};

// The reward amount as a plain decimal number: 50, 2.5.
std::string PlainNumber(double value);

}  // namespace services
