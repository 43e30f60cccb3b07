#include "tools/balance/CarefulStrategy.h"

#include <algorithm>

namespace balance {

double CarefulStrategy::Worth(const JobRef& job) const {
  const auto& catalogue = economy_.content().catalogue;
  const int usable = std::min(catalogue.totalHealth, catalogue.totalHunger) - kFillBelowTotal - kLeft;
  const int cost = std::max(1, job.row().cost);
  const double daysPerTrip = std::max(1, usable / cost);
  return economy_.NetPay(job) / (1 + kTripPresses / daysPerTrip);
}

bool CarefulStrategy::Step(Player& player) {
  LifeState s = player.state();
  if (UpdateReached(s)) return false;
  const auto& catalogue = economy_.content().catalogue;

  // The job it can afford to work once fed and healed; job 1 needs nothing.
  LifeState full = s;
  full.health = std::max(s.health, catalogue.totalHealth);
  full.hunger = std::max(s.hunger, catalogue.totalHunger);
  std::optional<JobRef> job = BestJob(full, kLeft);
  if (!job) job = JobRef{false, 1};
  const int cost = job->row().cost;
  // Eat and heal before the job would bring either need near the warning,
  // filling both up so that the shops are visited seldom.
  if (!Leaves(s, cost, kLeft)) {
    ShopPlan plan;
    plan.needHealth = plan.needHunger = cost + kLeft;
    plan.fillHealth = catalogue.totalHealth - kFillBelowTotal;
    plan.fillHunger = catalogue.totalHunger - kFillBelowTotal;
    plan.fillHealth = std::max(plan.fillHealth, plan.needHealth);
    plan.fillHunger = std::max(plan.fillHunger, plan.needHunger);
    plan.keep = kWarning + 1;
    plan.pressWorth = 0.1 * job->row().pay;
    Shop(player, plan);
    s = player.state();
  }
  // Enough cash stays in hand to eat and heal for the next two days of work.
  const long long reserve = CashToWork(s, *job, kLeft + cost);

  // A rented lodging that ran out is rented again when the job it allows is the best one.
  if (auto rent = RentWorthRenewing(s, job); rent && Affords(s, economy_.Price(*rent), reserve)) {
    player.Buy(*rent);
    return true;
  }

  // The next purchase on the way to the cheapest new job.
  if (auto target = CheapestNewJob(s)) {
    const auto missing = economy_.Missing(s, *target);
    if (!missing.empty() && Affords(s, economy_.Price(missing.front()), reserve)) {
      player.Buy(missing.front());
      return true;
    }
  }

  // When cash fell short of a full meal: the best job that still leaves the
  // margin, else one that brings no warning, else one it lives through.
  if (!Leaves(s, cost, kLeft)) {
    if (auto smaller = BestJobLeaving(s, {kLeft, kWarning + 1, 1})) job = smaller;
  }
  player.Work(*job);
  return true;
}

}  // namespace balance
