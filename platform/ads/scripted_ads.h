#pragma once
// The advertising SDK of the driver and of tests: it records every call the
// game makes, and its events happen only when a script fires them, each on
// a thread of its own as a real SDK's would.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ads.h"

namespace platform::ads {

class ScriptedSdk : public Sdk {
 public:
  enum class Format { Banner, Interstitial, Video };
  struct AdState;

  ScriptedSdk();
  ~ScriptedSdk() override;

  void SetiOSAppPauseOnBackground(bool on) override;
  void Initialize(const std::string& appId) override;
  RewardBasedVideoAd& RewardBasedVideoInstance() override;
  std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, int width, int height,
                                           AdPosition position) override;
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;

  // Reports an event for the current advert of a format, from another thread,
  // and returns once the event has been delivered to the subscriber. The
  // words are those of the driver's `ad` command: "loaded", "failed <message>",
  // "opened", "started", "rewarded <amount> <type>", "closed", "left".
  // Returns an error text, or empty on success.
  std::string Fire(const std::string& format, const std::string& eventLine);
  // The calls made since the last TakeCalls, oldest first.
  std::vector<std::string> TakeCalls();
  void Record(std::string call);

 private:
  std::mutex mutex_;
  std::vector<std::string> calls_;
  std::shared_ptr<AdState> banner_;
  std::shared_ptr<AdState> interstitial_;
  std::shared_ptr<AdState> video_;
  std::unique_ptr<RewardBasedVideoAd> videoAd_;
};

}  // namespace platform::ads
