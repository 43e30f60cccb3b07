#include "shell/Tutorial.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "core/SafeInt.h"

namespace shell {

using platform::ui::Element;

Tutorial::Tutorial(game::Platform& platform) : platform_(platform) {
  overlay_ = &platform.ui.Get("tutorialPanel");
  overlay_->OnShown([this] { OnShown(); });
}

void Tutorial::Start() {
  if (overlay_->visible()) OnShown();
}

void Tutorial::OnShown() {
  counter = 0;
  // The pages are counted afresh at every showing, so the overlay follows
  // pages added or removed in between.
  const std::size_t pages = overlay_->childCount();
  childCount = pages > static_cast<std::size_t>(std::numeric_limits<int>::max())
                   ? std::numeric_limits<int>::max()
                   : static_cast<int>(pages);
  if (childCount == 0) {
    // An overlay without pages would cover the whole screen with nothing to
    // tap: the player could never get past it.
    platform_.log.Warning("the tutorial has no pages; closing it");
    overlay_->Hide();
    return;
  }
  overlay_->child(0)->Show();
}

void Tutorial::OnClick() {
  counter = core::SatAdd(counter, 1);
  Element* previous = overlay_->child(static_cast<std::size_t>(counter - 1));
  if (counter < childCount) {
    if (previous) previous->Hide();
    if (Element* page = overlay_->child(static_cast<std::size_t>(counter))) page->Show();
  } else {
    overlay_->Hide();
    if (previous) previous->Hide();
  }
}

void Tutorial::Bind(platform::Bindings& b) {
  b.Add("Tutorial.OnClick", [this] { OnClick(); });
  b.Field("Tutorial.counter", [this] { return counter; });
  b.Field("Tutorial.childCount", [this] { return childCount; });
}

}  // namespace shell
