/*
 * Makes the named strategies and holds the judgement they share. UpdateReached keeps the list of
 * reached jobs that Reached, RentWorthRenewing and CheapestNewJob depend on, so it has to run on
 * the current life before those are asked. BestJob ranks by the virtual Worth, which lets a
 * strategy change the ranking without changing the search. Shop is the one helper here that
 * presses buttons; the others judge a LifeState.
 */
#include "tools/balance/Strategy.h"

#include <algorithm>
#include <cmath>

#include "tools/balance/CarefulStrategy.h"
#include "tools/balance/GreedyStrategy.h"
#include "tools/balance/NewPlayerStrategy.h"
#include "tools/balance/RecklessStrategy.h"

namespace balance {

std::unique_ptr<Strategy> Strategy::Make(const std::string& name, const Economy& economy) {
  if (name == "careful") return std::make_unique<CarefulStrategy>(economy);
  if (name == "greedy") return std::make_unique<GreedyStrategy>(economy);
  if (name == "reckless") return std::make_unique<RecklessStrategy>(economy);
  if (name == "new") return std::make_unique<NewPlayerStrategy>(economy);
  return nullptr;
}

// A mark stays until NewLife, even if the job stops being workable, for instance when a rent ends.
// The loop runs on after an unreached job so that later ones are still marked.
bool Strategy::UpdateReached(const LifeState& s) {
  bool all = true;
  const auto& jobs = economy_.jobs();
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (!reached_[i] && Economy::Workable(s, jobs[i])) reached_[i] = true;
    all = all && reached_[i];
  }
  return all;
}

// The marks share their index with the economy's job list. A job that is not in the list counts as
// not reached.
bool Strategy::Reached(const JobRef& job) const {
  const auto& jobs = economy_.jobs();
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (jobs[i] == job) return reached_[i];
  }
  return false;
}

std::optional<JobRef> Strategy::BestJob(const LifeState& s, int left) const {
  std::optional<JobRef> best;
  for (const auto& job : economy_.jobs()) {
    const int cost = job.row().cost;
    // With health 30, hunger 50 and a cost of 20, the job passes for a left of 10 but not for 11.
    if (!Economy::Workable(s, job) || !Leaves(s, cost, left)) continue;
    if (!best || Worth(job) > Worth(*best)) best = job;
  }
  return best;
}

// The order of the list is the order of preference: a later, lower margin is tried when no job
// fits the earlier ones, even if it would allow better work.
std::optional<JobRef> Strategy::BestJobLeaving(const LifeState& s, std::initializer_list<int> lefts) const {
  for (int left : lefts) {
    if (auto job = BestJob(s, left)) return job;
  }
  return std::nullopt;
}

std::optional<ItemRef> Strategy::RentWorthRenewing(const LifeState& s, const std::optional<JobRef>& than) const {
  std::optional<ItemRef> out;
  // With no job to beat, the floor is so low that practically any worth passes.
  double bestWorth = than ? Worth(*than) : -1e18;
  for (const auto& job : economy_.jobs()) {
    if (!Reached(job) || Economy::Workable(s, job)) continue;
    const auto missing = economy_.Missing(s, job);
    if (missing.size() != 1 || !Economy::Rented(missing[0])) continue;
    // The rent spread over its 30 days is part of what the job costs.
    const double worth = Worth(job) * (1 - economy_.Price(missing[0]) / 30.0 / std::max(1.0, economy_.NetPay(job)));
    // A worth of 100, net pay of 50 and rent of 300 give 10 a day, a fifth of the pay, so the job
    // counts as 80. The floor of 1 on net pay avoids dividing by zero or a negative number.
    if (worth > bestWorth) {
      bestWorth = worth;
      out = missing[0];
    }
  }
  return out;
}

bool Strategy::GivesUpBetterWork(const LifeState& s, const JobRef& job) const {
  const auto& catalogue = economy_.content().catalogue;
  for (const auto& item : economy_.Missing(s, job)) {
    if (!Economy::Rented(item)) continue;
    // Renting one of the two rented lodgings ends the rent on the other, so
    // a job reached that way is worth it only when no better work needs the
    // other one (kept, or rented again).
    const int other = item.index == 1 ? 2 : 1;
    // The question is asked of an imagined life that holds the other lodging and is at full health
    // and hunger, so that a passing low need does not hide the better work.
    LifeState kept = s;
    kept.owned[static_cast<std::size_t>(screens::Owned::Lodging)][static_cast<std::size_t>(other)] = 1;
    kept.health = std::max(kept.health, catalogue.totalHealth);
    kept.hunger = std::max(kept.hunger, catalogue.totalHunger);
    const auto best = BestJob(kept, 1);
    if (!best || Worth(*best) <= Worth(job)) continue;
    // Better work that does not list the other lodging among its needs survives the move, so it is
    // no reason to refuse.
    const auto& needs = best->row().needs;
    if (std::find(needs.begin(), needs.end(), screens::Requirement{screens::Owned::Lodging, other}) != needs.end()) {
      return true;
    }
  }
  return false;
}

// Empty when each job is either reached or would give up better work.
std::optional<JobRef> Strategy::CheapestNewJob(const LifeState& s) const {
  std::optional<JobRef> best;
  long long bestCost = 0;
  for (const auto& job : economy_.jobs()) {
    if (Reached(job) || GivesUpBetterWork(s, job)) continue;
    const long long cost = economy_.MissingCost(s, job);
    if (!best || cost < bestCost || (cost == bestCost && job.row().pay > best->row().pay)) {
      best = job;
      bestCost = cost;
    }
  }
  return best;
}

// With a cost of 30, left 10, health 25 and hunger 50, the job wants 40 of each: 15 health points
// are short and no hunger. At 2 cash a point that is 30, and half as much again makes 45.
long long Strategy::CashToWork(const LifeState& s, const JobRef& job, int left) const {
  const long long want = static_cast<long long>(job.row().cost) + left;
  const double cost = static_cast<double>(std::max(0LL, want - s.health)) * economy_.HealthPointPrice() +
                      static_cast<double>(std::max(0LL, want - s.hunger)) * economy_.HungerPointPrice();
  // What comes in whole portions costs a little more. Without food or medicine
  // no reserve can help: it is capped so that nothing overflows.
  return static_cast<long long>(std::ceil(std::min(cost * 1.5, 1e15)));
}

void Strategy::Shop(Player& player, const ShopPlan& plan) const {
  const auto& content = economy_.content();
  const int totalHealth = content.catalogue.totalHealth;
  const int totalHunger = content.catalogue.totalHunger;
  const double hungerPoint = economy_.HungerPointPrice();
  const double healthPoint = economy_.HealthPointPrice();
  // The few presses of walking to the other shop and back.
  constexpr int kSwitchPresses = 3;

  // Each round buys at most one portion and then looks again, since a purchase can move health,
  // hunger, cash and the screen. The cap bounds the presses spent on one plan.
  for (int round = 0; round < 60; ++round) {
    const LifeState& s = player.state();
    if (player.dead()) return;
    const bool needMet = s.health >= plan.needHealth && s.hunger >= plan.needHunger;
    if (s.health >= plan.fillHealth && s.hunger >= plan.fillHunger) return;
    const Place here = player.Where();

    struct Option {
      bool food;
      int number;
      double score;
    };
    std::optional<Option> best;
    // Wide numbers throughout: a content's gains and losses may be anything an int holds.
    auto consider = [&](bool food, int number, long long price, long long gain, long long lost, long long have,
                        long long total, long long fill, long long other, long long otherFill, double gainPoint,
                        double lostPoint) {
      if (have >= total || price > s.cash) return;  // refused: full, or too dear
      if (other - lost < plan.keep) return;         // it would take the other need too low
      // Gain above the fill level is not counted. With 70 held, a fill of 90, a total of 100 and a
      // gain of 40, 20 is useful, just enough to buy once the needs are met; a gain of 41 would be
      // refused.
      const long long useful = std::min(gain, std::max(0LL, std::min(total, fill) - have));
      if (useful <= 0) return;
      // Once the needs are met, only buy what is mostly used: a dish half wasted is not worth it.
      if (needMet && useful * 2 < gain) return;
      // Loss taken from a surplus above the other fill level is free: at 95 with a fill of 90,
      // losing 8 hurts by 3.
      const long long hurt = std::max(0LL, lost - std::max(0LL, other - otherFill));
      const double value = static_cast<double>(useful) * gainPoint - static_cast<double>(hurt) * lostPoint;
      if (value <= 0) return;
      const bool elsewhere = here != (food ? Place::Food : Place::Medicine);
      // At a price of 10 and a press worth of 2, an item costs 12.01 in this shop and 18.01 in the
      // other. The 0.01 keeps the division sound when price and press worth are both zero.
      const double cost = static_cast<double>(price) + plan.pressWorth * (1 + (elsewhere ? kSwitchPresses : 0)) + 0.01;
      const double score = value / cost;
      if (!best || score > best->score) best = Option{food, number, score};
    };
    for (std::size_t i = 0; i < content.foods.size(); ++i) {
      const auto& f = content.foods[i];
      consider(true, static_cast<int>(i), f.price, f.hungerGain, f.healthLost, s.hunger, totalHunger,
               plan.fillHunger, s.health, plan.fillHealth, hungerPoint, healthPoint);
    }
    for (std::size_t i = 0; i < content.medicines.size(); ++i) {
      const auto& m = content.medicines[i];
      consider(false, static_cast<int>(i), m.price, m.healthGain, m.hungerLost, s.health, totalHealth,
               plan.fillHealth, s.hunger, plan.fillHunger, healthPoint, hungerPoint);
    }
    // Nothing affordable is worth its cost, so shopping ends even if the needs are still unmet.
    if (!best) return;
    if (best->food) {
      player.BuyFood(best->number);
    } else {
      player.BuyMedicine(best->number);
    }
  }
}

}  // namespace balance
