#pragma once
// The game played from a keyboard or a game controller: keys and buttons move
// the focus (platform/focus.h), press the focused button, go back, and edit
// the focused input. The driver's `key` and the window's key and controller
// events both come here, so a script plays exactly as a player's hands do.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/focus.h"
#include "platform/ui.h"

namespace app {

enum class Key {
  Tab, ShiftTab, Up, Down, Left, Right, Return, Space, Escape, Backspace,
  PadA, PadB, PadStart, PadUp, PadDown, PadLeft, PadRight,
};

// The key of a name as the driver writes it ("tab", "shift+tab", "pad:a"); none for any other name.
std::optional<Key> KeyNamed(std::string_view name);
// Every key name, for a message that lists them.
std::string KeyNames();

class Keys {
 public:
  struct Rules {
    platform::ui::Focus::Rules focus;
    // Whether a button is a back button: Escape and a controller's B press the frontmost one.
    std::function<bool(const platform::ui::Binding&)> isBack;
    // What a controller's Start presses, when a button bound to it can be clicked.
    std::optional<platform::ui::Binding> start;
    // What a controller's A does on an input: opens the on-screen keyboard,
    // since a controller has no keys to type with.
    std::function<void(platform::ui::Element& input)> keyboard;
    // Where the focus goes once a button has been clicked, when not to the
    // button itself (a portrait chosen with the name still empty: the name
    // field, so that typing goes there); nullptr for the button.
    std::function<platform::ui::Element*(const platform::ui::Element& clicked)> afterClick;
  };
  // Presses a button by its binding, as a click on it would.
  using Press = std::function<void(const platform::ui::Binding&)>;

  Keys(platform::ui::Tree& ui, Rules rules, Press press);

  // One key or controller button. False when it did nothing, so that the
  // window may offer it to another layer.
  bool Handle(Key key);
  // Text typed or pasted into the focused input. A name or an amount is one
  // line: control characters (a line break, a tab) are dropped one by one
  // and the rest is kept. A keyboard's space key gives a Space and then the
  // text " ": the text is not typed when the key pressed a button (which
  // may have put the focus on an input).
  void Type(std::string_view utf8);

  // A button is about to be clicked (by the pointer, `press` or a key): it
  // takes the focus, unless it is a back button, whose panel is left.
  void Clicked(platform::ui::Element& button);

  platform::ui::Focus& focus() { return focus_; }
  // The focused stop now (a button or an input), or nullptr.
  platform::ui::Element* focused() { return focus_.Current(); }
  // Whether the focus ring is drawn: from the first key until the pointer is used again.
  bool ringShown() const { return ringShown_; }
  void PointerUsed() { ringShown_ = false; }
  // The ring stays drawn for a player who was using the keys (the window's game set up anew).
  void KeepRing(bool shown) { ringShown_ = shown; }

 private:
  bool Back();
  bool Activate(platform::ui::Element& stop);

  platform::ui::Tree& ui_;
  Rules rules_;
  Press press_;
  platform::ui::Focus focus_;
  bool ringShown_ = false;
  // A space key that pressed a button: its text, which follows it, is not typed.
  bool spaceUsed_ = false;
};

// The game's own rules: the bars, the message box and the log overlay belong to every screen;
// character creation starts on what its form still lacks (the first
// portrait, then the name field, then "Start Life"); the sub-panels' back buttons, the coin
// store's close button and the on-screen keyboard's Done are back; Start
// opens the settings screen.
Keys::Rules GameKeyRules(const platform::ui::Tree& ui);

// Drops the control characters (C0, DEL and C1) from UTF-8 text, one by one.
std::string WithoutControls(std::string_view utf8);

}  // namespace app
