#pragma once
// Turns the window's events into the game's clicks, keys and typing.
//
// A pointer (mouse or finger) clicks with the same hit-testing as the
// driver's `press`: a click goes to the topmost visible button under the
// pointer, and a covered button takes none. A button clicks when it is let go
// over the button it was pressed on, as on a phone; sliding off it cancels.
// Keys and controller buttons go to the same app::Keys as the driver's `key`,
// so they move the one focus the driver's `focus` answers.
#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/Keys.h"
#include "app/window/DeviceWatch.h"
#include "app/window/View.h"
#include "platform/ui.h"

namespace app {
class Game;
}

namespace window {

class Chrome;

// The pointer over one element tree.
class InputRouter {
 public:
  // Clicks whatever is at a point of the logical screen (Game::ClickAt).
  using ClickAt = std::function<void(float x, float y)>;

  InputRouter(platform::ui::Tree& ui, app::Keys& keys, ClickAt clickAt)
      : ui_(ui), keys_(keys), clickAt_(std::move(clickAt)) {}

  // A pointer at a point of the output, in its pixels.
  void PointerDown(const View& view, float px, float py);
  void PointerMove(const View& view, float px, float py);
  void PointerUp(const View& view, float px, float py);
  // Lets go of a pressed button that is no longer visible.
  void Tick();

  const platform::ui::Element* pressed() const { return hovered_ ? pressed_ : nullptr; }
  // Where the focus is, found in one look through the screen's buttons.
  struct Focus {
    // The input that has the focus (it shows a caret), or nullptr.
    const platform::ui::Element* input = nullptr;
    // The button the focus ring is drawn around, or nullptr: none while the pointer is in use.
    const platform::ui::Element* ring = nullptr;
  };
  Focus focus() const;
  const platform::ui::Element* focused() const { return focus().input; }
  const platform::ui::Element* ring() const { return focus().ring; }
  app::Keys& keys() { return keys_; }

 private:
  // The topmost visible element at a point that takes clicks or typing.
  platform::ui::Element* TopAt(float x, float y) const;
  platform::ui::Tree& ui_;
  app::Keys& keys_;
  ClickAt clickAt_;
  platform::ui::Element* pressed_ = nullptr;
  bool hovered_ = false;  // whether the pointer is still over the pressed button
};

// The event that tells the window's loop that an input device came or went
// (DeviceWatch.h); registered with SDL at its first use.
Uint32 DevicesChanged();

// The key or controller button an SDL event stands for, if it is one the game takes.
std::optional<app::Key> KeyOf(const SDL_Event& ev);

// The window's two layers of input: its own overlays (adverts, the share
// chooser) in front, the game behind. A press and its release go to the
// layer that took the press; keys go to the chrome while it has a button
// to focus, else to the game.
class WindowInput {
 public:
  WindowInput(app::Game& game, Chrome& chrome);
  ~WindowInput();
  WindowInput(const WindowInput&) = delete;
  WindowInput& operator=(const WindowInput&) = delete;

  // One event. `pointsToPixels` scales window points (mouse positions) to
  // output pixels; they differ on high-density screens.
  void Handle(const SDL_Event& ev, const View& view, float pointsToPixels);
  void Key(app::Key key);
  // Starts the game controllers: controllers plugged in before or while the
  // game runs are opened as SDL reports them. Finding them takes about a
  // millisecond, so the window starts them once its first frame shows; a
  // second call does nothing. SDL's controller support is on only while a
  // joystick is plugged in (with it on, SDL wakes every three seconds to
  // look for one): `folders` are watched for devices coming (DeviceWatch.h),
  // and each time the system shows one, DevicesChanged() comes as an event
  // and the support is started again if a joystick is there. Where the
  // folders cannot be watched the support stays on throughout.
  void StartControllers(const std::vector<std::string>& folders = DeviceWatch::InputFolders());
  // Whether SDL's controller support is on now.
  bool controllersOn() const { return controllers_; }

  InputRouter& game() { return game_; }
  InputRouter& chrome() { return chromeRouter_; }
  void Tick() {
    game_.Tick();
    chromeRouter_.Tick();
  }

 private:
  void Down(const View& view, float x, float y);
  // Starts SDL's controller support, and stops it again while the folders
  // are watched and no joystick is plugged in.
  void CheckControllers();
  Chrome& chrome_;
  app::Keys chromeKeys_;
  InputRouter game_;
  InputRouter chromeRouter_;
  InputRouter* active_ = nullptr;
  // Which way the left stick of a controller is held, so that one push moves the focus once.
  std::optional<app::Key> stick_;
  bool controllers_ = false;  // whether the subsystem is on
  bool events_ = false;       // SDL's event queue held for the watch's thread
  std::vector<SDL_GameController*> open_;
  std::unique_ptr<DeviceWatch> watch_;  // last: its thread stops first
};

}  // namespace window
