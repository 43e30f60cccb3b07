#pragma once
// What the strategies know of the game's economy: the twenty jobs with what
// they need, cost and pay (the game's own table), the prices and names of
// every item and skill, and what food and medicine are worth. All answers
// are read from the content the game itself runs on.
#include <string>
#include <vector>

#include "core/Content.h"
#include "screens/JobTable.h"
#include "tools/balance/LifeState.h"

namespace balance {

struct JobRef {
  bool criminal = false;
  int number = 1;  // 1..12 office, 1..8 criminal

  const screens::JobRow& row() const;
  // "O3" or "C1": short enough for the chart.
  std::string Code() const;
  bool operator==(const JobRef&) const = default;
};

struct ItemRef {
  screens::Owned kind = screens::Owned::Transport;
  int index = 0;
  bool operator==(const ItemRef&) const = default;
};

class Economy {
 public:
  explicit Economy(const core::Content& content);

  const core::Content& content() const { return content_; }
  // The twelve office jobs, then the eight criminal jobs.
  const std::vector<JobRef>& jobs() const { return jobs_; }
  std::string Title(const JobRef& job) const;

  int Price(const ItemRef& item) const;
  std::string Name(const ItemRef& item) const;
  // Lodgings 1 and 2 are rented for 30 days; everything else is owned for the life.
  static bool Rented(const ItemRef& item);
  static bool Owns(const LifeState& s, const ItemRef& item);
  static bool Workable(const LifeState& s, const JobRef& job);
  // The items a job still lacks, with the earlier degrees a degree needs, each
  // once, in the order a sensible buyer gets them: owned-for-life items from
  // the cheapest up, rented lodging last (its rent would run while saving).
  std::vector<ItemRef> Missing(const LifeState& s, const JobRef& job) const;
  long long MissingCost(const LifeState& s, const JobRef& job) const;

  // The cheapest cash price of one point of hunger and of one point of health,
  // counting what a food costs in health (and a medicine in hunger) at the
  // other's price. Used to weigh food and medicine against each other.
  double HungerPointPrice() const { return hungerPoint_; }
  double HealthPointPrice() const { return healthPoint_; }
  // What a job leaves after buying back its cost in health and hunger.
  double NetPay(const JobRef& job) const;

 private:
  const core::Content& content_;
  std::vector<JobRef> jobs_;
  double hungerPoint_ = 0;
  double healthPoint_ = 0;
};

}  // namespace balance
