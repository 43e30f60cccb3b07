#pragma once
// One running game: the scene built from content/, every object of the
// game, their handlers and fields bound by name, and the start-up steps run.
// The window, the driver, the balance simulator and tests each build one on
// their own backends; a restart destroys it and builds a new one.
#include <memory>
#include <string>

#include "app/core/Keys.h"
#include "app/core/Scene.h"
#include "core/Content.h"
#include "platform/ads.h"
#include "platform/bindings.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/log.h"
#include "platform/prefstore.h"
#include "platform/scheduler.h"
#include "platform/services.h"
#include "platform/ui.h"

namespace app {

// The backends a front-end hands to the game. They outlive the game.
struct Backends {
  platform::PrefStore& store;
  const platform::Clock& clock;
  platform::Logger& log;
  platform::Audio& audio;
  platform::Pictures& pictures;
  platform::Opener& opener;
  platform::ShareSheet& shareSheet;
  platform::ads::Sdk& ads;
  platform::AppIdentity identity;
  const core::Content& content;
  // Whether the log overlay exists: always in the driver, by configuration in the window.
  bool logOverlay = true;
  // Who the controls are for: every control in the driver by default, a
  // player's in the window unless the developer setting asks for more.
  Controls controls = Controls::Developer;
};

class Game {
 public:
  // Builds everything and runs the start-up steps. Throws std::runtime_error
  // (naming the element or handler) when the scene and the code disagree.
  explicit Game(Backends& backends);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  platform::ui::Tree& ui();
  platform::Bindings& bindings();
  platform::EventLoop& loop();
  platform::Scheduler& scheduler();
  // The keyboard and controller: focus, and the keys that act on it.
  Keys& keys();
  const core::Content& content() const;
  // The screen the player is on, whose tab the bottom bar lights; empty
  // before the controller has chosen one.
  std::string CurrentPanel() const;

  // Clicks a button as a player would: its handler runs as one event.
  // Returns an error text (why it cannot be clicked) or empty.
  std::string Press(const std::string& handler, const std::string& argText);
  // Finds the button bound to handler and argument; nullptr when none is.
  platform::ui::Element* FindButton(const std::string& handler, const std::string& argText) const;
  // Runs a handler by name as one event, shown or not. Returns an error text or empty.
  std::string Call(const std::string& handler, const std::string& argText);
  // Clicks whatever button is at a point of the 360x640 screen (the window's clicks).
  void ClickAt(float x, float y);
  // Ends a frame: the log overlay's label is drawn anew and end-of-frame steps run.
  void EndFrame();

  struct Objects;
  Objects& objects();

 private:
  std::unique_ptr<Objects> objects_;
};

}  // namespace app
