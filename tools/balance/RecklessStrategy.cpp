/*
 * Makes one decision a step: it buys the first thing the cheapest unreached job lacks if cash
 * allows, and otherwise works.
 */
#include "tools/balance/RecklessStrategy.h"

namespace balance {

bool RecklessStrategy::Step(Player& player) {
  const LifeState s = player.state();
  if (UpdateReached(s)) return false;
  if (auto target = CheapestNewJob(s)) {
    const auto missing = economy_.Missing(s, *target);
    if (!missing.empty() && Affords(s, economy_.Price(missing.front()))) {
      player.Buy(missing.front());
      return true;
    }
  }
  // The fallback when no workable job pays more; equal pay keeps the earlier choice.
  JobRef job{false, 1};
  for (const auto& other : economy_.jobs()) {
    if (Economy::Workable(s, other) && other.row().pay > job.row().pay) job = other;
  }
  player.Work(job);
  return true;
}

}  // namespace balance
