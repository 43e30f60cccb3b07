#pragma once
// The outside world of a game played without a window, recorded or
// scripted: a manual clock, a log, recording audio, address opener and share
// sheet, the shipped pictures by name, and an advertising SDK whose events
// happen only when told. The driver, the unit tests, the balance simulator,
// the benchmarks and the fuzz targets each play on one.
#include <memory>
#include <set>
#include <string>

#include "app/core/Game.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/ads/scripted_ads.h"
#include "platform/services.h"

namespace app {

// The picture names the game ships: portraits, tick, cross, sound and tab icons.
std::set<std::string> ShippedPictureNames();

class Headless {
 public:
  Headless();
  ~Headless();
  Headless(const Headless&) = delete;
  Headless& operator=(const Headless&) = delete;

  // The backends of one game on this world with the store and content given,
  // which must outlive the game.
  Backends BackendsFor(platform::PrefStore& store, const core::Content& content, platform::AppIdentity identity,
                       bool logOverlay);
  // A new advertising SDK in place of the old one, as a new start of the app
  // has: no advert of the last run is current or loaded. No game may be
  // running on the old one.
  void RenewAdvertising();
  // Empties what the recording backends have kept, so that a long run does not grow.
  void Forget();

  platform::ads::ScriptedSdk& ads() { return *ads_; }

  platform::ManualClock clock;
  platform::Logger log;
  platform::RecordingAudio audio;
  platform::NamedPictures pictures;
  platform::RecordingOpener opener;
  platform::RecordingShareSheet shares;

 private:
  std::unique_ptr<platform::ads::ScriptedSdk> ads_;
};

}  // namespace app
