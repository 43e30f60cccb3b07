#include "tools/balance/NewPlayerStrategy.h"

#include <algorithm>

namespace balance {

bool NewPlayerStrategy::Step(Player& player) {
  LifeState s = player.state();
  if (UpdateReached(s)) return false;
  const auto& catalogue = economy_.content().catalogue;

  // A job opened or locked (a purchase, a rent that ran out, a new life):
  // the line may say something else now.
  std::vector<bool> open;
  for (const auto& job : economy_.jobs()) open.push_back(Economy::Workable(s, job));
  if (open != open_) goal_.reset();
  if (!goal_) {
    goal_ = player.ReadGoal();
    open_ = open;
  }

  // The best-paying job the lists show open, among those it can live through.
  std::optional<JobRef> job;
  for (const auto& candidate : economy_.jobs()) {
    const int cost = candidate.row().cost;
    if (!Economy::Workable(s, candidate) || cost >= std::min(catalogue.totalHealth, catalogue.totalHunger) - kWarning) {
      continue;
    }
    if (!job || candidate.row().pay > job->row().pay) job = candidate;
  }
  if (!job) job = JobRef{false, 1};
  const int cost = job->row().cost;

  // Fed and healed before the job would bring the warning.
  if (!Leaves(s, cost, kWarning + 1)) {
    ShopPlan plan;
    plan.needHealth = plan.needHunger = cost + kWarning + 1;
    // Enough for about ten days of the job, not more than the bars hold.
    const int fill = kWarning + 1 + kDaysPerVisit * cost;
    plan.fillHealth = std::max(std::min(catalogue.totalHealth - kFillBelowTotal, fill), plan.needHealth);
    plan.fillHunger = std::max(std::min(catalogue.totalHunger - kFillBelowTotal, fill), plan.needHunger);
    plan.keep = kWarning + 1;
    // A press spent in the shops is a press not spent at work.
    plan.pressWorth = job->row().pay;
    Shop(player, plan);
    s = player.state();
  }

  // The line's next step, once the cash pays for it and leaves enough to eat for the next job.
  if (goal_->kind != screens::NextGoal::Kind::Nothing) {
    const auto& step = goal_->steps.front();
    const ItemRef item{step.kind, step.index};
    if (Affords(s, economy_.Price(item), CashToWork(s, *job, kWarning + 1 + cost))) {
      player.Buy(item);
      goal_.reset();
      return true;
    }
  }

  // Short of cash for a meal: the best job it lives through without a warning, else any it lives through.
  if (!Leaves(s, cost, kWarning + 1)) {
    if (auto smaller = BestJobLeaving(s, {kWarning + 1, 1})) job = smaller;
  }
  player.Work(*job);
  return true;
}

}  // namespace balance
