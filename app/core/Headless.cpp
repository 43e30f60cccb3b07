/*
 * Supplies a game with a recorded or scripted world: the members are lent out as one Backends, and
 * between runs the adverts can be renewed or the records emptied.
 */
#include "app/core/Headless.h"

namespace app {

std::set<std::string> ShippedPictureNames() {
  std::set<std::string> names{"tick", "cross", "soundOn", "soundOff"};
  for (int n = 1; n <= 8; ++n) names.insert("Profile" + std::to_string(n));
  for (const char* tab : {"Main", "Jobs", "Education", "Items", "Settings"}) names.insert(std::string("icon") + tab);
  return names;
}

Headless::Headless() : pictures(ShippedPictureNames()), ads_(std::make_unique<platform::ads::ScriptedSdk>()) {}

Headless::~Headless() = default;

Backends Headless::BackendsFor(platform::PrefStore& store, const core::Content& content,
                               platform::AppIdentity identity, bool logOverlay) {
  // This object owns the clock, log and recorders it lends, so it must outlive the game.
  return Backends{store, clock, log, audio, pictures, opener, shares, *ads_, std::move(identity), content, logOverlay};
}

void Headless::RenewAdvertising() { ads_ = std::make_unique<platform::ads::ScriptedSdk>(); }

void Headless::Forget() {
  audio.oneShots.clear();
  opener.opened.clear();
  shares.shares.clear();
  // Taken just to be dropped; unlike RenewAdvertising, this keeps the SDK object.
  ads_->TakeCalls();
}

}  // namespace app
