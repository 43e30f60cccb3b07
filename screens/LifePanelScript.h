#pragma once
// "Your life": the history of the lives played, newest first, a page at a
// time, so that a history of any length opens as fast as a short one.
#include <cstddef>
#include <cstdint>

#include "game/Platform.h"
#include "platform/bindings.h"

namespace game {
class GameManager;
}

namespace screens {

using platform::ui::Element;

class LifePanelScript {
 public:
  static constexpr std::size_t kPageSize = 10;
  // A row shows at most this many characters: an entry of an old save made
  // before names had a limit may hold a name of any length.
  static constexpr std::size_t kRowCharacters = 160;

  // The screen works for `controller`, which outlives it.
  LifePanelScript(game::Platform& platform, game::GameManager& controller);
  void Start() {}
  void Bind(platform::Bindings& bindings);

  // Opens the view on the newest page.
  void OnClickLife();
  // Pages to older or newer entries.
  void OnClickOlder();
  void OnClickNewer();
  void OnClickBack(Element& obj);

  Element* lifePanel = nullptr;
  Element* lifeContent = nullptr;

 private:
  void ShowPage();
  game::Platform& platform_;
  game::GameManager& gm_;
  Element* mainPanel_ = nullptr;
  Element* pageText_ = nullptr;
  Element* olderButton_ = nullptr;
  Element* newerButton_ = nullptr;
  std::int64_t skip_ = 0;  // entries newer than the page shown
};

}  // namespace screens
