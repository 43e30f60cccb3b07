#pragma once
// The greedy player: always works the best-paying job it may do, buys the
// moment it can pay, heads for the best-paying new job within a month's
// pay, and eats or heals only when the next job would otherwise kill it.
#include "tools/balance/Strategy.h"

namespace balance {

class GreedyStrategy : public Strategy {
 public:
  explicit GreedyStrategy(const Economy& economy) : Strategy(economy) {}
  std::string name() const override { return "greedy"; }
  bool Step(Player& player) override;
};

}  // namespace balance
