#include "tools/balance/Economy.h"

#include <algorithm>
#include <limits>

#include "screens/JobLocks.h"

namespace balance {

using screens::Owned;

const screens::JobRow& JobRef::row() const {
  return criminal ? screens::CriminalJobs().at(static_cast<std::size_t>(number - 1))
                  : screens::OfficeJobs().at(static_cast<std::size_t>(number - 1));
}

std::string JobRef::Code() const { return (criminal ? "C" : "O") + std::to_string(number); }

namespace {

// Finds the price of a point of hunger and of health at once: each food's
// health loss is priced at the health price and each medicine's hunger loss
// at the hunger price, until the two settle.
void PointPrices(const core::Content& c, double& hunger, double& health) {
  constexpr double kNone = 1e9;  // no food (or medicine) that restores anything
  hunger = kNone;
  health = kNone;
  for (const auto& f : c.foods) {
    if (f.hungerGain > 0) hunger = std::min(hunger, static_cast<double>(f.price) / f.hungerGain);
  }
  for (const auto& m : c.medicines) {
    if (m.healthGain > 0) health = std::min(health, static_cast<double>(m.price) / m.healthGain);
  }
  for (int round = 0; round < 50; ++round) {
    double nextHunger = kNone, nextHealth = kNone;
    for (const auto& f : c.foods) {
      if (f.hungerGain > 0) {
        nextHunger = std::min(nextHunger, (f.price + std::max(0, f.healthLost) * health) / f.hungerGain);
      }
    }
    for (const auto& m : c.medicines) {
      if (m.healthGain > 0) {
        nextHealth = std::min(nextHealth, (m.price + std::max(0, m.hungerLost) * hunger) / m.healthGain);
      }
    }
    hunger = std::min(nextHunger, kNone);
    health = std::min(nextHealth, kNone);
  }
}

}  // namespace

Economy::Economy(const core::Content& content) : content_(content) {
  for (int n = 1; n <= 12; ++n) jobs_.push_back({false, n});
  for (int n = 1; n <= 8; ++n) jobs_.push_back({true, n});
  PointPrices(content_, hungerPoint_, healthPoint_);
}

std::string Economy::Title(const JobRef& job) const {
  const auto& titles = job.criminal ? content_.criminalJobTitles : content_.officeJobTitles;
  const auto i = static_cast<std::size_t>(job.number - 1);
  return i < titles.size() ? titles[i] : job.Code();
}

int Economy::Price(const ItemRef& item) const {
  const auto& prices = screens::ItemPrices(content_.catalogue, item.kind);
  if (item.index < 0 || static_cast<std::size_t>(item.index) >= prices.size()) return std::numeric_limits<int>::max();
  return prices[static_cast<std::size_t>(item.index)];
}

std::string Economy::Name(const ItemRef& item) const {
  const auto& names = screens::ItemNames(content_, item.kind);
  if (item.index < 0 || static_cast<std::size_t>(item.index) >= names.size()) return "?";
  return names[static_cast<std::size_t>(item.index)];
}

bool Economy::Rented(const ItemRef& item) {
  return item.kind == Owned::Lodging && (item.index == 1 || item.index == 2);
}

bool Economy::Owns(const LifeState& s, const ItemRef& item) {
  const auto& flags = s.Flags(item.kind);
  return item.index >= 0 && static_cast<std::size_t>(item.index) < flags.size() &&
         flags[static_cast<std::size_t>(item.index)] == 1;
}

bool Economy::Workable(const LifeState& s, const JobRef& job) {
  for (const auto& need : job.row().needs) {
    if (!Owns(s, {need.kind, need.index})) return false;
  }
  return true;
}

std::vector<ItemRef> Economy::Missing(const LifeState& s, const JobRef& job) const {
  std::vector<ItemRef> out;
  auto add = [&](const ItemRef& item) {
    if (!Owns(s, item) && std::find(out.begin(), out.end(), item) == out.end()) out.push_back(item);
  };
  for (const auto& need : job.row().needs) {
    // Degrees are studied strictly in order.
    if (need.kind == Owned::Education) {
      for (int d = 0; d < need.index; ++d) add({Owned::Education, d});
    }
    add({need.kind, need.index});
  }
  std::stable_sort(out.begin(), out.end(), [this](const ItemRef& a, const ItemRef& b) {
    if (Rented(a) != Rented(b)) return Rented(b);
    return Price(a) < Price(b);
  });
  // A cheap degree sorted before a dearer earlier one would be refused: put degrees in study order.
  std::vector<int> degreeSlots;
  std::vector<ItemRef> degrees;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i].kind == Owned::Education) {
      degreeSlots.push_back(static_cast<int>(i));
      degrees.push_back(out[i]);
    }
  }
  std::sort(degrees.begin(), degrees.end(), [](const ItemRef& a, const ItemRef& b) { return a.index < b.index; });
  for (std::size_t i = 0; i < degrees.size(); ++i) out[static_cast<std::size_t>(degreeSlots[i])] = degrees[i];
  return out;
}

long long Economy::MissingCost(const LifeState& s, const JobRef& job) const {
  long long sum = 0;
  for (const auto& item : Missing(s, job)) sum += Price(item);
  return sum;
}

double Economy::NetPay(const JobRef& job) const {
  const auto& row = job.row();
  return row.pay - row.cost * (hungerPoint_ + healthPoint_);
}

}  // namespace balance
