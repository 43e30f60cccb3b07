#pragma once
// A way of playing. Each step looks at the life as the screens show it and
// makes one decision: buy something, eat or heal, or work a job. The helpers
// here are shared by the named strategies.
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/balance/Economy.h"
#include "tools/balance/Player.h"

namespace balance {

class Strategy {
 public:
  virtual ~Strategy() = default;
  virtual std::string name() const = 0;
  // A new life has begun: forget what the last one reached.
  void NewLife() { reached_.assign(economy_.jobs().size(), false); }
  // Makes one decision and presses for it. Returns false once there is nothing left to reach.
  virtual bool Step(Player& player) = 0;
  // Whether it eats and heals from the job lists' own buttons rather than from the main screen.
  virtual bool ShopsFromWork() const { return false; }

  // "careful", "greedy", "reckless" or "new"; nullptr for any other name.
  static std::unique_ptr<Strategy> Make(const std::string& name, const Economy& economy);
  static std::vector<std::string> Names() { return {"careful", "greedy", "reckless", "new"}; }

 protected:
  explicit Strategy(const Economy& economy) : economy_(economy) { NewLife(); }

  // Marks the jobs workable now as reached; true when every job has been.
  bool UpdateReached(const LifeState& s);
  bool Reached(const JobRef& job) const;
  // What working a job is worth to this player; the pay left after buying
  // back its health and hunger, unless the strategy says otherwise.
  virtual double Worth(const JobRef& job) const { return economy_.NetPay(job); }
  // The workable job worth most, among those that leave at least `left` health and hunger.
  std::optional<JobRef> BestJob(const LifeState& s, int left) const;
  // The workable job worth most that leaves the first of `lefts` it can, from the first to the last.
  std::optional<JobRef> BestJobLeaving(const LifeState& s, std::initializer_list<int> lefts) const;
  // A reached job that only lacks its rented lodging, when renting it again is worth more than `than`.
  std::optional<ItemRef> RentWorthRenewing(const LifeState& s, const std::optional<JobRef>& than) const;
  // The not yet reached job whose missing items cost least (the dearer-paying one on a tie).
  std::optional<JobRef> CheapestNewJob(const LifeState& s) const;
  // Whether reaching a job would move out of a rented lodging that the best
  // work needs, ending its rent for a job that pays less.
  bool GivesUpBetterWork(const LifeState& s, const JobRef& job) const;

  struct ShopPlan {
    int needHealth = 0, needHunger = 0;  // must reach these if cash allows
    int fillHealth = 0, fillHunger = 0;  // stops once both reach these
    int keep = 1;        // no purchase may bring the other need below this
    double pressWorth = 0;  // what one press is worth in cash: dear, filling items save presses
  };
  // Buys food and medicine by the plan; the medicine shop and the food shop are
  // visited as few times as the plan allows.
  void Shop(Player& player, const ShopPlan& plan) const;
  // Cash that must stay in hand so that `job` can be worked with `left` to spare.
  long long CashToWork(const LifeState& s, const JobRef& job, int left) const;
  // Whether the cash pays the price and still leaves the reserve (in wide
  // numbers: a content's prices may be anything an int holds).
  // Whether health and hunger both stay at `left` or more after losing `cost`.
  static bool Leaves(const LifeState& s, int cost, int left) {
    return static_cast<long long>(s.health) - cost >= left && static_cast<long long>(s.hunger) - cost >= left;
  }
  static bool Affords(const LifeState& s, int price, long long reserve = 0) {
    return static_cast<long long>(s.cash) - price >= reserve;
  }

  const Economy& economy_;

 private:
  std::vector<bool> reached_;
};

}  // namespace balance
