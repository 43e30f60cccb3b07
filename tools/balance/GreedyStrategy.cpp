#include "tools/balance/GreedyStrategy.h"

#include <algorithm>

namespace balance {

namespace {
// The new job it heads for may cost up to this many days of its best pay.
constexpr int kPatienceDays = 30;
}  // namespace

bool GreedyStrategy::Step(Player& player) {
  const LifeState s = player.state();
  if (UpdateReached(s)) return false;
  const auto& catalogue = economy_.content().catalogue;

  // The best pay it may earn once it has eaten just enough to live through the job.
  LifeState full = s;
  full.health = std::max(s.health, catalogue.totalHealth);
  full.hunger = std::max(s.hunger, catalogue.totalHunger);
  std::optional<JobRef> best;
  for (const auto& job : economy_.jobs()) {
    if (Economy::Workable(full, job) && full.health > job.row().cost && full.hunger > job.row().cost &&
        (!best || job.row().pay > best->row().pay)) {
      best = job;
    }
  }
  if (!best) best = JobRef{false, 1};

  if (auto rent = RentWorthRenewing(s, best); rent && Affords(s, economy_.Price(*rent))) {
    player.Buy(*rent);
    return true;
  }

  // The best-paying new job within reach of a month's pay, else the cheapest one.
  std::optional<JobRef> target;
  const long long patience = static_cast<long long>(kPatienceDays) * best->row().pay;
  for (const auto& job : economy_.jobs()) {
    if (Reached(job) || economy_.MissingCost(s, job) > patience) continue;
    if (!target || job.row().pay > target->row().pay) target = job;
  }
  if (!target) target = CheapestNewJob(s);
  if (target) {
    const auto missing = economy_.Missing(s, *target);
    if (!missing.empty() && Affords(s, economy_.Price(missing.front()))) {
      player.Buy(missing.front());
      return true;
    }
  }

  const int cost = best->row().cost;
  if (s.health <= cost || s.hunger <= cost) {
    ShopPlan plan;
    plan.needHealth = plan.needHunger = cost + 1;
    plan.fillHealth = plan.fillHunger = cost + 1;
    plan.keep = 1;
    Shop(player, plan);
  }
  // Short of cash for food: the best job it lives through, or its best job all the same.
  std::optional<JobRef> job;
  const LifeState& now = player.state();
  if (now.health <= cost || now.hunger <= cost) {
    for (const auto& other : economy_.jobs()) {
      if (Economy::Workable(now, other) && now.health > other.row().cost && now.hunger > other.row().cost &&
          (!job || other.row().pay > job->row().pay)) {
        job = other;
      }
    }
  }
  if (!job) job = best;
  player.Work(*job);
  return true;
}

}  // namespace balance
