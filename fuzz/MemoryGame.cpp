#include "fuzz/MemoryGame.h"

#include "app/core/Driver.h"

namespace fuzz {

MemoryGame::MemoryGame(const core::Content& content, const std::function<void(platform::PrefStore&)>& prepare)
    : pictures_(std::make_unique<platform::NamedPictures>(app::ShippedPictureNames())) {
  if (prepare) prepare(store);
  log_.SetEchoToStderr(false);
  log_.AddCallback([this](const std::string& message, const std::string&, platform::LogType) {
    if (message.rfind("event failed", 0) == 0) ++failedEvents_;
  });
  // Without the log overlay: its text would grow with every line of a long run.
  backends_ = std::make_unique<app::Backends>(app::Backends{store, clock_, log_, audio_, *pictures_, opener_, shares_,
                                                            ads_, {"com.example.lifesim", "lifesim"}, content, false});
  game_ = std::make_unique<app::Game>(*backends_);
}

MemoryGame::~MemoryGame() = default;

void MemoryGame::Forget() {
  audio_.oneShots.clear();
  opener_.opened.clear();
  shares_.shares.clear();
  ads_.TakeCalls();
  store.ClearJournal();
}

}  // namespace fuzz
