/*
 * Builds a whole game on a given store and presses its buttons by name. The constructor's order
 * matters: the stored character has to be there before the game is made, and the backends before
 * the game that uses them.
 */
#include "tools/bench_harness/GameRig.h"

#include <stdexcept>

#include "game/GameManager.h"
#include "tools/source_tree.h"

namespace benchharness {

GameRig::GameRig(platform::PrefStore& store, Start start, bool logOverlay)
    : content_(core::Content::Load(source_tree::ContentDir())) {
  // The lines would go to the terminal and be timed with it.
  world_.log.SetEchoToStderr(false);
  if (start == Start::Named) {
    store.SetString("Name", "Bench");
    store.SetInt("Avatar", 1);
    store.Commit();
  }
  backends_ = std::make_unique<app::Backends>(
      world_.BackendsFor(store, content_, {"org.lifesim.game", "lifesim"}, logOverlay));
  // Declared after the backends, the game is destroyed before them.
  game_ = std::make_unique<app::Game>(*backends_);
}

GameRig::~GameRig() = default;

// Goes through the controller's single instance, so it is meant for use while this rig's game is
// alive.
core::Data& GameRig::life() { return *game::GameManager::instance->dataNew; }

// Only the first space splits; later ones stay in the argument.
std::pair<std::string, std::string> SplitPress(const std::string& command) {
  const auto space = command.find(' ');
  if (space == std::string::npos) return {command, ""};
  return {command.substr(0, space), command.substr(space + 1)};
}

void GameRig::Press(const std::string& command) {
  const auto [handler, arg] = SplitPress(command);
  // An empty string means the press went through.
  if (std::string error = game_->Press(handler, arg); !error.empty()) {
    throw std::runtime_error("cannot press " + command + ": " + error);
  }
}

void GameRig::PressAll(const std::vector<std::string>& commands) {
  for (const auto& c : commands) Press(c);
}

}  // namespace benchharness
