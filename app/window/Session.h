#pragma once
// The window's loop, one step at a time: waiting, handling the events,
// stepping the game and drawing. The session does not own what it works on.
#include <SDL.h>

#include <optional>
#include <string>

#include <future>
#include <memory>

#include "app/core/Game.h"
#include "app/window/Chrome.h"
#include "app/window/Desktop.h"
#include "app/window/Helper.h"
#include "app/window/InputRouter.h"
#include "app/window/Renderer.h"
#include "app/window/Window.h"
#include "platform/sqlite/sqlite_store.h"

namespace window {

// The event that asks the window to come to the front (a second start of
// the game sends it); registered with SDL at its first use.
Uint32 RaiseEvent();

class Session {
 public:
  Session(SdlSession& sdl, Desktop& desktop, platform::SqlitePrefStore& store, app::Game& game, Renderer& renderer);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // See WindowSession::Step.
  bool Step(WindowSession::Wait wait);
  // See WindowSession::Where.
  std::optional<platform::ui::Rect> Where(const std::string& what) const;

 private:
  void StartUp();
  // A damaged store is refused before the player plays on it (a commit
  // meanwhile waits for the check). Throws WindowError.
  void AwaitStoreCheck();
  void WaitForChange();
  bool PaceFrame();
  bool HandleWaitingEvents();
  void Handle(const SDL_Event& ev);
  // Whether the screen is due to change by itself now (Wait::No).
  bool ChangeDue();
  void StepGame();
  void Draw();

  SdlSession& sdl_;
  Desktop& d_;
  platform::SqlitePrefStore& store_;
  // The store's whole file is checked on a helper once the first frame is
  // out, so that a long history does not hold the frame back.
  std::unique_ptr<Helper> storeChecker_;
  std::future<void> storeChecked_;
  app::Game& game_;
  Renderer& renderer_;
  Chrome chrome_;
  WindowInput input_;
  bool coveredByUs_ = false;
  bool running_ = true;
  bool drawn_ = false;
  bool startedUp_ = false;  // the icon given and the controllers started
  InputRouter::Focus focus_;  // as the game's last step left it
  Uint32 lastFrame_ = 0;
  // The clock's time at which the screen next changes by itself, as the
  // last frame left it; negative: not until an event comes.
  double nextChange_ = -1;
};

}  // namespace window
