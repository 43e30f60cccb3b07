#pragma once
// The reckless player: never eats and never heals. It buys whatever the
// cheapest new job needs the moment it can pay, and works its best-paying
// job until health or hunger runs out.
#include "tools/balance/Strategy.h"

namespace balance {

class RecklessStrategy : public Strategy {
 public:
  explicit RecklessStrategy(const Economy& economy) : Strategy(economy) {}
  std::string name() const override { return "reckless"; }
  bool Step(Player& player) override;
};

}  // namespace balance
