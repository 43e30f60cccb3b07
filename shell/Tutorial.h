#pragma once
// The tutorial overlay: pages shown one at a time from page 0, each tap
// moving to the next, the last tap closing the overlay.
#include "game/Platform.h"
#include "platform/bindings.h"

namespace shell {

class Tutorial {
 public:
  explicit Tutorial(game::Platform& platform);
  // An overlay already showing at start-up starts at page 0 like any other showing.
  void Start();
  void Bind(platform::Bindings& bindings);

  void OnClick();

 private:
  // Runs each time the overlay is shown: counts its pages and shows page 0.
  void OnShown();
  game::Platform& platform_;
  platform::ui::Element* overlay_ = nullptr;
  int childCount = 0;
  int counter = 0;
};

}  // namespace shell
