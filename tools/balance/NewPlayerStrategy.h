#pragma once
// The new player: does what the main screen's next-goal line says and
// nothing more. It reads the line (walking to the main screen to see it)
// when it starts, after every purchase and whenever the job lists open or
// lock a job; it buys the line's next step as soon as its cash pays for it
// and still leaves enough to eat and heal; in between it works the
// best-paying job the lists show open. It eats and heals from the job
// lists' own Eat and Heal buttons before a job would bring the warning.
#include <optional>
#include <vector>

#include "screens/NextGoal.h"
#include "tools/balance/Strategy.h"

namespace balance {

class NewPlayerStrategy : public Strategy {
 public:
  explicit NewPlayerStrategy(const Economy& economy) : Strategy(economy) {}
  std::string name() const override { return "new"; }
  bool Step(Player& player) override;
  bool ShopsFromWork() const override { return true; }

  // At this or below the game warns of low health or hunger.
  static constexpr int kWarning = 20;
  // It eats and heals up to this far below the totals.
  static constexpr int kFillBelowTotal = 10;
  // A visit to the shops buys enough for about this many days of work.
  static constexpr int kDaysPerVisit = 10;

 private:
  std::optional<screens::NextGoal> goal_;
  std::vector<bool> open_;  // the jobs the lists showed open when it last read the line
};

}  // namespace balance
