#pragma once
// A whole game on in-memory backends for the fuzz targets: an in-memory
// store, a manual clock, a quiet log and recording audio, opener, share
// sheet and advertising SDK.
#include <functional>
#include <memory>

#include "app/core/Game.h"
#include "app/core/Headless.h"
#include "core/Content.h"
#include "platform/prefstore.h"

namespace fuzz {

class MemoryGame {
 public:
  // Builds the game on `content`, which must outlive it, once `prepare` has
  // filled the store (a returning player's life, say).
  explicit MemoryGame(const core::Content& content, const std::function<void(platform::PrefStore&)>& prepare = {});
  ~MemoryGame();
  MemoryGame(const MemoryGame&) = delete;
  MemoryGame& operator=(const MemoryGame&) = delete;

  app::Game& game() { return *game_; }
  // Moves the clock on, running every timed step that falls due.
  void Advance(double seconds) { game_->loop().Advance(world_.clock, seconds); }
  // Empties what the recording backends have kept, so that a run of millions
  // of inputs does not grow.
  void Forget();
  // How many events have failed (ended with an exception) so far.
  int failedEvents() const { return failedEvents_; }

  platform::MemoryPrefStore store;

 private:
  app::Headless world_;
  std::unique_ptr<app::Backends> backends_;
  std::unique_ptr<app::Game> game_;
  int failedEvents_ = 0;
};

}  // namespace fuzz
