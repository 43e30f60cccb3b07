#pragma once
// Cross-promotion: six buttons that open other apps' store pages, and a close button.
#include "game/Platform.h"
#include "platform/bindings.h"

namespace services {

class Ads {
 public:
  explicit Ads(game::Platform& platform);
  void Start() {}
  void Bind(platform::Bindings& bindings);

  void openPromo(int n);  // openPromo1 ... openPromo6 are bound to this
  void close();

 private:
  game::Platform& platform_;
  platform::ui::Element* panel_ = nullptr;
};

// Two test buttons that show the interstitial and the banner.
class testing {
 public:
  void Start() {}
  void Bind(platform::Bindings& bindings);
  void showvideo();
  void showbanner();
};

}  // namespace services
