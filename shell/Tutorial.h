#pragma once
// The tutorial overlay: pages shown one at a time from page 0, each tap
// moving to the next, the last tap closing the overlay.
#include "game/Platform.h"
#include "platform/bindings.h"

namespace shell {

class Tutorial {
 public:
  explicit Tutorial(game::Platform& platform);
  void Start() {}
  void Bind(platform::Bindings& bindings);

  void OnClick();

 private:
  void OnShown();
  game::Platform& platform_;
  platform::ui::Element* overlay_ = nullptr;
  int childCount = 0;
  int counter = 0;
};

}  // namespace shell
