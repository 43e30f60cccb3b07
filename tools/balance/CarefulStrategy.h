#pragma once
// The careful player: never lets health or hunger come near the warning,
// fills both up in as few shop visits as it can, and saves for the new job
// that is cheapest to reach, buying its items one by one and its rented
// lodging last, so that the rent does not run out while it saves.
#include "tools/balance/Strategy.h"

namespace balance {

class CarefulStrategy : public Strategy {
 public:
  explicit CarefulStrategy(const Economy& economy) : Strategy(economy) {}
  std::string name() const override { return "careful"; }
  bool Step(Player& player) override;
  // A careful player counts its presses too: a job whose cost sends it to the
  // shops after every day is worth less than its pay says.
  double Worth(const JobRef& job) const override;

  // Health and hunger stay at least this high after every job: the warning
  // comes at 20, and the margin covers a food that costs health.
  static constexpr int kLeft = 30;
  // At this or below the game warns of low health or hunger.
  static constexpr int kWarning = 20;
  // It eats and heals up to this far below the totals: the last few points would waste a portion.
  static constexpr int kFillBelowTotal = 10;
  // About what a visit to the shops costs in presses: there and back, and a purchase or two.
  static constexpr int kTripPresses = 10;
};

}  // namespace balance
