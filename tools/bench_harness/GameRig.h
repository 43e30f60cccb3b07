#pragma once
// A whole game for measurements, on the store it is given, with the outside
// world the driver uses: a manual clock, recording audio, address opener and
// share sheet, and adverts that happen only when told. One rig at a time:
// the game's controller is a single instance.
#include <memory>
#include <string>
#include <vector>

#include "app/core/Game.h"
#include "app/core/Headless.h"
#include "core/Content.h"
#include "core/Data.h"

namespace benchharness {

class GameRig {
 public:
  enum class Start { FirstRun, Named };
  // Named: a character is stored, so the game opens on the main screen with
  // both bars. logOverlay: whether the log overlay exists (it does not in
  // the window unless configured).
  GameRig(platform::PrefStore& store, Start start, bool logOverlay);
  ~GameRig();

  app::Game& game() { return *game_; }
  platform::Logger& log() { return world_.log; }
  platform::ManualClock& clock() { return world_.clock; }
  // The life record the game plays.
  core::Data& life();

  // Presses "Handler [arg]" as a player would; throws std::runtime_error
  // with the game's reason when it cannot be pressed.
  void Press(const std::string& command);
  void PressAll(const std::vector<std::string>& commands);

 private:
  core::Content content_;
  app::Headless world_;
  std::unique_ptr<app::Backends> backends_;
  std::unique_ptr<app::Game> game_;
};

// Splits "Handler arg" into the handler and its argument text.
std::pair<std::string, std::string> SplitPress(const std::string& command);

}  // namespace benchharness
