#include "fuzz/MemoryGame.h"

namespace fuzz {

MemoryGame::MemoryGame(const core::Content& content, const std::function<void(platform::PrefStore&)>& prepare) {
  if (prepare) prepare(store);
  world_.log.SetEchoToStderr(false);
  world_.log.AddCallback([this](const std::string& message, const std::string&, platform::LogType) {
    if (message.rfind("event failed", 0) == 0) ++failedEvents_;
  });
  // Without the log overlay: its text would grow with every line of a long run.
  backends_ = std::make_unique<app::Backends>(
      world_.BackendsFor(store, content, {"com.example.lifesim", "lifesim"}, false));
  game_ = std::make_unique<app::Game>(*backends_);
}

MemoryGame::~MemoryGame() = default;

void MemoryGame::Forget() {
  world_.Forget();
  store.ClearJournal();
}

}  // namespace fuzz
