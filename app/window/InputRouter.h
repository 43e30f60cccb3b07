#pragma once
// Turns the window's mouse, touch and keyboard into the game's clicks and
// typing, with the same hit-testing as the driver's `press`: a click goes to
// the topmost visible button under the pointer, and a covered button takes
// none. A button clicks when it is let go over the button it was pressed on,
// as on a phone; sliding off it cancels.
#include <functional>
#include <string>

#include "app/window/View.h"
#include "platform/ui.h"

namespace window {

class InputRouter {
 public:
  struct Actions {
    // Clicks whatever is at a point of the logical screen (Game::ClickAt).
    std::function<void(float x, float y)> clickAt;
    // Presses a button by its binding (Game::Press).
    std::function<void(const std::string& handler, const std::string& arg)> press;
  };
  // The longest text an input takes, in characters.
  static constexpr std::size_t kMaxInputLength = 32;

  InputRouter(platform::ui::Tree& ui, Actions actions) : ui_(ui), actions_(std::move(actions)) {}

  // A pointer at a point of the output, in its pixels.
  void PointerDown(const View& view, float px, float py);
  void PointerMove(const View& view, float px, float py);
  void PointerUp(const View& view, float px, float py);

  // Escape: leaves the input being typed into, else works as the back button
  // of the open sub-panel, if one can be clicked.
  void Escape();
  void Type(const std::string& utf8);
  void Backspace();
  void Enter();
  // Lets go of a pressed button or focused input that is no longer visible.
  void Tick();

  const platform::ui::Element* pressed() const { return hovered_ ? pressed_ : nullptr; }
  platform::ui::Element* focused() const { return focused_; }

 private:
  // The topmost visible element at a point that takes clicks or typing.
  platform::ui::Element* TopAt(float x, float y) const;
  platform::ui::Tree& ui_;
  Actions actions_;
  platform::ui::Element* pressed_ = nullptr;
  bool hovered_ = false;  // whether the pointer is still over the pressed button
  platform::ui::Element* focused_ = nullptr;
};

}  // namespace window
