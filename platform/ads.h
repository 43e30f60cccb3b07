#pragma once
// The shape of a mobile advertising SDK: banner, interstitial and rewarded
// video. Loads end in a loaded or failed event; events are reported on the
// SDK's own thread, so whoever subscribes hands them to the main thread.
#include <functional>
#include <memory>
#include <string>

namespace platform::ads {

// An ad request built with no options: no keywords, test devices or targeting.
struct AdRequest {};

struct AdEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failedToLoad;
  std::function<void()> opening;
  std::function<void()> started;                                           // video only
  std::function<void(double amount, const std::string& type)> rewarded;  // video only
  std::function<void()> closed;
  std::function<void()> leftApplication;
};

enum class AdPosition { Top, Bottom };

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void Subscribe(AdEvents events) = 0;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  // A destroyed banner reports nothing more.
  virtual void Destroy() = 0;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void Subscribe(AdEvents events) = 0;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
};

class RewardBasedVideoAd {
 public:
  virtual ~RewardBasedVideoAd() = default;
  virtual void Subscribe(AdEvents events) = 0;
  virtual void LoadAd(const AdRequest& request, const std::string& unitId) = 0;
  virtual bool IsLoaded() = 0;
  virtual void Show() = 0;
};

class Sdk {
 public:
  virtual ~Sdk() = default;
  // Pauses the app while an advert covers it (applied on iOS only).
  virtual void SetiOSAppPauseOnBackground(bool on) = 0;
  virtual void Initialize(const std::string& appId) = 0;
  // The SDK's one shared rewarded-video object.
  virtual RewardBasedVideoAd& RewardBasedVideoInstance() = 0;
  virtual std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, int width, int height,
                                                   AdPosition position) = 0;
  virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
};

}  // namespace platform::ads
