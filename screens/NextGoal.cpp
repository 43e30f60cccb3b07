#include "screens/NextGoal.h"

#include <algorithm>
#include <map>

#include "core/Placeholders.h"
#include "game/GameManager.h"
#include "platform/words.h"
#include "screens/JobLocks.h"

namespace screens {

namespace {

// The lodgings that are rented by the month rather than bought.
bool IsRented(const Requirement& r) { return r.kind == Owned::Lodging && game::GameManager::IsRented(r.index); }

void AddOnce(std::vector<Requirement>& list, const Requirement& r) {
  if (std::find(list.begin(), list.end(), r) == list.end()) list.push_back(r);
}

// What a job still needs, with the earlier degrees a missing degree waits for.
std::vector<Requirement> StillNeeded(const core::Data& d, const JobRow& row) {
  std::vector<Requirement> out;
  for (const Requirement& r : MissingNeeds(d, row)) {
    if (r.kind == Owned::Education) {
      for (int earlier = 0; earlier < r.index; ++earlier) {
        const Requirement degree{Owned::Education, earlier};
        if (!Owns(d, degree)) AddOnce(out, degree);
      }
    }
    AddOnce(out, r);
  }
  return out;
}

// Cheapest first, a rented lodging last; degrees keep their own order in
// the places the degrees took.
void PutInOrder(std::vector<Requirement>& steps, const core::DataManager& c) {
  std::stable_sort(steps.begin(), steps.end(), [&c](const Requirement& a, const Requirement& b) {
    if (IsRented(a) != IsRented(b)) return IsRented(b);
    return PriceOf(c, a) < PriceOf(c, b);
  });
  std::vector<std::size_t> places;
  std::vector<Requirement> degrees;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].kind != Owned::Education) continue;
    places.push_back(i);
    degrees.push_back(steps[i]);
  }
  std::sort(degrees.begin(), degrees.end(), [](const Requirement& a, const Requirement& b) { return a.index < b.index; });
  for (std::size_t k = 0; k < places.size(); ++k) steps[places[k]] = degrees[k];
}

long long Cost(const core::DataManager& c, const std::vector<Requirement>& steps) {
  long long sum = 0;
  for (const Requirement& r : steps) sum += PriceOf(c, r);
  return sum;
}

// Everything of every kind not owned yet, past the first lodging and the
// first transport, which every life has.
std::vector<Requirement> NotOwned(const core::Content& content, const core::Data& d) {
  std::vector<Requirement> out;
  for (Owned kind : {Owned::Lodging, Owned::Transport, Owned::Weapon, Owned::Education, Owned::CriminalSkill,
                     Owned::SpecialSkill}) {
    const std::size_t count = std::min(ItemNames(content, kind).size(), ItemPrices(content.catalogue, kind).size());
    const int first = kind == Owned::Lodging || kind == Owned::Transport ? 1 : 0;
    for (int i = first; static_cast<std::size_t>(i) < count; ++i) {
      if (!Owns(d, {kind, i})) out.push_back({kind, i});
    }
  }
  return out;
}

// Moving into another lodging gives back a rented one the player lives in:
// a job reached that way is no step forward while work that pays more
// needs the rented lodging.
bool GivesUpBetterWork(const core::Data& d, const std::vector<Requirement>& steps, int pay) {
  const Requirement home{Owned::Lodging, d.currentLodging};
  if (!IsRented(home)) return false;
  const bool movesOut = std::any_of(steps.begin(), steps.end(), [&home](const Requirement& r) {
    return r.kind == Owned::Lodging && !(r == home);
  });
  if (!movesOut) return false;
  auto better = [&](const JobRow& row) {
    return row.pay > pay && std::find(row.needs.begin(), row.needs.end(), home) != row.needs.end() &&
           MissingNeeds(d, row).empty();
  };
  return std::any_of(OfficeJobs().begin(), OfficeJobs().end(), better) ||
         std::any_of(CriminalJobs().begin(), CriminalJobs().end(), better);
}

}  // namespace

long long PriceOf(const core::DataManager& catalogue, const Requirement& r) {
  const auto& prices = ItemPrices(catalogue, r.kind);
  if (r.index < 0 || static_cast<std::size_t>(r.index) >= prices.size()) return 0;
  return prices[static_cast<std::size_t>(r.index)];
}

namespace {

// Which closed jobs the line may aim at, from the first choice to the last.
enum class Aim {
  // Not a job that pays no more than one open now and needs a rented
  // lodging not held: renting it (again) is no step toward a better job.
  // Nor one reached by giving up better-paid work.
  Forward,
  Any,  // once nothing else is left
};

// The best pay of the jobs open now.
int BestOpenPay(const core::Data& d) {
  int best = 0;
  for (const JobRow& row : OfficeJobs()) {
    if (MissingNeeds(d, row).empty()) best = std::max(best, row.pay);
  }
  for (const JobRow& row : CriminalJobs()) {
    if (MissingNeeds(d, row).empty()) best = std::max(best, row.pay);
  }
  return best;
}

// The closed job whose missing items cost least, the better paid of two that cost the same.
NextGoal CheapestJob(const core::DataManager& c, const core::Data& d, Aim aim) {
  const int openPay = BestOpenPay(d);
  NextGoal best;
  long long bestCost = 0;
  int bestPay = 0;
  auto consider = [&](const JobRow& row, bool office, int job) {
    std::vector<Requirement> steps = StillNeeded(d, row);
    if (steps.empty()) return;
    if (aim == Aim::Forward) {
      if (row.pay <= openPay && std::any_of(steps.begin(), steps.end(), IsRented)) return;
      if (GivesUpBetterWork(d, steps, row.pay)) return;
    }
    const long long cost = Cost(c, steps);
    if (best.kind == NextGoal::Kind::Job && (cost > bestCost || (cost == bestCost && row.pay <= bestPay))) return;
    PutInOrder(steps, c);
    best.kind = NextGoal::Kind::Job;
    best.office = office;
    best.job = job;
    best.steps = std::move(steps);
    bestCost = cost;
    bestPay = row.pay;
  };
  for (std::size_t i = 0; i < OfficeJobs().size(); ++i) consider(OfficeJobs()[i], true, static_cast<int>(i) + 1);
  for (std::size_t i = 0; i < CriminalJobs().size(); ++i) consider(CriminalJobs()[i], false, static_cast<int>(i) + 1);
  return best;
}

}  // namespace

NextGoal FindNextGoal(const core::Content& content, const core::Data& d) {
  const auto& c = content.catalogue;
  NextGoal best;
  for (Aim aim : {Aim::Forward, Aim::Any}) {
    best = CheapestJob(c, d, aim);
    if (best.kind == NextGoal::Kind::Job) break;
  }
  if (best.kind == NextGoal::Kind::Nothing) {
    best.steps = NotOwned(content, d);
    if (best.steps.empty()) return best;
    PutInOrder(best.steps, c);
    best.kind = NextGoal::Kind::Belongings;
  }
  best.price = PriceOf(c, best.steps.front());
  best.toGo = std::max(0LL, best.price - static_cast<long long>(d.cash));
  return best;
}

std::string GoalText(const core::Content& content, const NextGoal& goal) {
  const auto& t = content.goalTexts;
  if (goal.kind == NextGoal::Kind::Nothing) return platform::words::TrText(t.everythingOwned);
  const bool inHand = goal.toGo == 0;
  const bool last = goal.steps.size() == 1;
  std::map<std::string, std::string> values = {
      {"item", ItemName(content, goal.steps.front())},
      {"price", platform::words::Number(goal.price)},
      {"toGo", platform::words::Number(goal.toGo)},
      {"left", platform::words::Number(static_cast<long long>(goal.steps.size()) - 1)},
  };
  if (goal.kind == NextGoal::Kind::Belongings) {
    return core::FillPlaceholders(last ? (inHand ? t.allJobsOpenLastInHand : t.allJobsOpenLast) : (inHand ? t.allJobsOpenInHand : t.allJobsOpen),
                values);
  }
  const auto& titles = goal.office ? content.officeJobTitles : content.criminalJobTitles;
  const auto index = static_cast<std::size_t>(goal.job - 1);
  const std::size_t jobs = goal.office ? OfficeJobs().size() : CriminalJobs().size();
  values["job"] = index < titles.size() ? platform::words::TrText(titles[index])
                                        : platform::words::Format(platform::words::Tr("job %1$s"), {std::to_string(goal.job)});
  values["pay"] = index < jobs ? platform::words::Number((goal.office ? OfficeJobs()[index] : CriminalJobs()[index]).pay) : "0";
  return core::FillPlaceholders(
      platform::words::TrText(last ? (inHand ? t.lastNeedInHand : t.lastNeed) : (inHand ? t.moreNeedsInHand : t.moreNeeds)),
      values);
}

}  // namespace screens
