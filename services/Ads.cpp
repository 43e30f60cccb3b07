#include "services/Ads.h"

#include <string>

#include "platform/address.h"
#include "services/AdMob.h"

namespace services {

namespace {
constexpr int kPromotions = 6;
}  // namespace

Ads::Ads(game::Platform& platform) : platform_(platform), panel_(&platform.ui.Get("promoPanel")) {}

void Ads::openPromo(int n) {
  const auto& settings = platform_.content.settings;
  // The buttons pass 1..6; the settings file is checked to hold six, but a
  // shorter list must open nothing rather than read past its end.
  if (n < 1 || n > kPromotions || static_cast<std::size_t>(n) > settings.promotedAppIds.size()) return;
  // The same check as every other address the game opens.
  platform::OpenAddress(platform_.opener, platform_.log,
                        settings.storeDetailsAddress + settings.promotedAppIds[static_cast<std::size_t>(n - 1)],
                        "store page of promoted app " + std::to_string(n));
}

void Ads::close() { panel_->Hide(); }

void Ads::Bind(platform::Bindings& b) {
  // One operation per promoted app, each bound to its own button.
  for (int n = 1; n <= kPromotions; ++n) {
    b.Add("Ads.openPromo" + std::to_string(n), [this, n] { openPromo(n); });
  }
  b.Add("Ads.close", [this] { close(); });
}

// The test buttons reach the advertising controller the game claimed at start-up.
void testing::showvideo() {
  if (AdMob::o) AdMob::o->show_Interstitial();
}

void testing::showbanner() {
  if (AdMob::o) AdMob::o->showbanner();
}

void testing::Bind(platform::Bindings& b) {
  b.Add("testing.showvideo", [this] { showvideo(); });
  b.Add("testing.showbanner", [this] { showbanner(); });
}

}  // namespace services
