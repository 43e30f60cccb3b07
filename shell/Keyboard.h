#pragma once
// The on-screen keyboard, for a player with only a game controller, who has
// no other way to type a name or an amount: digits, letters, a few marks, a
// space, a delete key and Done. Opened over the screen from the input the
// focus is on, it types into that input and shows what it holds.
#include <string>
#include <vector>

#include "game/Platform.h"
#include "platform/bindings.h"

namespace shell {

class Keyboard {
 public:
  // The keys in the order the scene lays them out, each by the text it shows.
  static const std::vector<std::string>& Keys();
  static constexpr const char* kDelete = "\u232b";
  static constexpr const char* kSpace = "Space";

  explicit Keyboard(game::Platform& platform);
  void Bind(platform::Bindings& bindings);

  // Opens the keyboard to type into an input.
  void Open(platform::ui::Element& input);
  // A key, by its number in Keys(). A letter is a capital at the start of a
  // word and small after that, as names are written.
  void OnClickKey(int key);
  void OnClickDone();

 private:
  platform::ui::Element* panel_;
  platform::ui::Element* text_;
  platform::ui::Element* target_ = nullptr;
};

}  // namespace shell
