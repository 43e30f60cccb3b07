#pragma once
// One player at the real game: the whole game built on in-memory backends
// (a memory store, the manual clock, recording audio, opener and share
// sheet, a scripted advertising SDK that never shows an advert), played
// only by clicking its buttons. Every click is one press; the player walks
// the screens the way a person must (back, bar, sub-panel) and every step
// counts.
#include <functional>
#include <memory>
#include <string>

#include "app/core/Game.h"
#include "core/Content.h"
#include "app/core/Headless.h"
#include "tools/balance/Economy.h"
#include "screens/NextGoal.h"
#include "tools/balance/LifeState.h"

namespace balance {

enum class Place {
  Unknown, Dead, Tutorial, Creation,
  Main, Food, Medicine,
  Jobs, OfficeJobs, CriminalJobs,
  Items, Lodging, Transport, Weapons,
  Skills, Education, CriminalSkills, SpecialSkills,
};

// One press and what it did.
struct PressEvent {
  long index = 0;  // 1 for the first press of the run
  std::string handler, arg;
  LifeState before, after;
  bool died = false;
  std::string deathReason;
};

class Player {
 public:
  explicit Player(const core::Content& content);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  void OnPress(std::function<void(const PressEvent&)> listener) { listener_ = std::move(listener); }

  const LifeState& state() const { return state_; }
  long presses() const { return presses_; }
  Place Where() const;
  bool dead() const { return Where() == Place::Dead; }

  // Portrait, name, proceed, and every tutorial page: the new life starts on the main screen.
  void CreateCharacter();
  // From the death panel: restart, wait out the delay, and create the next character.
  void RestartAfterDeath();
  // Each walks to the screen that holds the button and presses it.
  void Work(const JobRef& job);
  void Buy(const ItemRef& item);
  void BuyFood(int number);
  void BuyMedicine(int number);
  void GoTo(Place place);
  // Walks to the main screen and reads its next-goal line.
  screens::NextGoal ReadGoal();
  // Whether the shops are reached from a job list's Eat and Heal (true) or from the main screen.
  void SetShopsFromWork(bool on) { shopsFromWork_ = on; }

 private:
  void Press(const std::string& handler, const std::string& arg = "");
  LifeState Read() const;

  const core::Content& content_;
  platform::MemoryPrefStore store_;
  app::Headless world_;
  std::unique_ptr<app::Backends> backends_;
  std::unique_ptr<app::Game> game_;
  LifeState state_;
  long presses_ = 0;
  bool shopsFromWork_ = false;
  std::function<void(const PressEvent&)> listener_;
};

}  // namespace balance
