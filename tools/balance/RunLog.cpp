/*
 * Turns a stream of presses into the history of a run. Record takes the presses in order, joins
 * the day counts of successive lives into one running day, and derives deaths, warnings, purchases
 * and milestones by comparing the state before and after. The flags for jobs and items start
 * afresh with each life, so a milestone can come once per life. NoteJobs runs near the end of
 * Record because it needs the day and life already updated.
 */
#include "tools/balance/RunLog.h"

#include <charconv>

namespace balance {

using screens::Owned;

namespace {

// "JobsPanelScript.OnClickJob3" or "JobsPanelScript.OnClickCriminalJob3": a job, not a sub-panel.
bool IsJob(const std::string& handler) {
  for (const std::string prefix : {"JobsPanelScript.OnClickJob", "JobsPanelScript.OnClickCriminalJob"}) {
    // At least one digit must follow the prefix and nothing but digits.
    if (handler.size() > prefix.size() && handler.starts_with(prefix) &&
        handler.find_first_not_of("0123456789", prefix.size()) == std::string::npos) {
      return true;
    }
  }
  return false;
}

bool IsNeedPurchase(const std::string& handler) {
  return handler == "MainPanelScript.OnClickBuyFood" || handler == "MainPanelScript.OnClickBuyMedicine";
}

}  // namespace

void RunLog::NoteJobs(const LifeState& s, long press) {
  const auto& jobs = economy_.jobs();
  // Sets up the flags on the first press and again after a death has cleared them.
  if (reached_.size() != jobs.size()) reached_.assign(jobs.size(), false);
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (reached_[i] || !Economy::Workable(s, jobs[i])) continue;
    reached_[i] = true;
    Milestone m;
    m.press = press;
    m.day = day_;
    m.life = life_;
    m.lifeDay = s.DayOfLife();
    m.isJob = true;
    m.job = jobs[i];
    m.cash = s.cash;
    const auto& row = jobs[i].row();
    m.text = "job " + jobs[i].Code() + " " + economy_.Title(jobs[i]) + " workable (pays " + std::to_string(row.pay) +
             ", costs " + std::to_string(row.cost) + ")";
    milestones_.push_back(m);
  }
}

void RunLog::Record(const PressEvent& e) {
  presses_ = e.index;
  const bool job = IsJob(e.handler);
  // Makes the run's day continuous across a death. If a job on life day 99 kills in the first
  // life, the base becomes 100 when the new life starts at 0, or 99 when it starts at 1; the run's
  // day is 100 either way.
  if (e.died) {
    // The fatal job's day still counts; the new life then starts at its own day 0 (or 1 after a
    // criminal job, which lets the day pass after the death).
    lifeBase_ += e.before.DayOfLife() + (job ? 1 : 0) - e.after.DayOfLife();
  }
  day_ = lifeBase_ + e.after.DayOfLife();

  if (e.died) {
    // The death is filed under the old life before the counter moves on. The cleared flags let the
    // next life report its own first jobs and purchases.
    deaths_.push_back({e.index, day_, life_, e.before.DayOfLife() + (job ? 1 : 0), e.deathReason});
    ++life_;
    reached_.clear();
    bought_.clear();
  } else if ((job || IsNeedPurchase(e.handler)) && (e.after.health <= 20 || e.after.hunger <= 20)) {
    ++warnings_;
  }
  // A refused purchase leaves the cash as it was, so a fall in cash is what counts as buying.
  if (!e.died && IsNeedPurchase(e.handler) && e.after.cash < e.before.cash) {
    const bool food = e.handler.ends_with("Food");
    (food ? foodBought_ : medicineBought_)++;
    // Medicine money is added here too, despite the name. Widening first keeps the subtraction
    // from overflowing.
    foodSpent_ += static_cast<long long>(e.before.cash) - e.after.cash;
    auto& counts = food ? foodCounts_ : medicineCounts_;
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(e.arg.data(), e.arg.data() + e.arg.size(), number);
    // The whole argument must be a number, and the limit keeps an odd one from growing the list
    // without bound. A purchase that fails this still counts in the totals above.
    if (error == std::errc() && end == e.arg.data() + e.arg.size() && number < 1000) {
      if (counts.size() <= number) counts.resize(number + 1, 0);
      ++counts[number];
    }
  }

  if (!e.died) {
    // One list for each of the six kinds in owned. The index is later cast to Owned, so the enum
    // must keep the same order.
    if (bought_.empty()) bought_.resize(6);
    for (std::size_t k = 0; k < 6; ++k) {
      const auto& before = e.before.owned[k];
      const auto& after = e.after.owned[k];
      if (bought_[k].size() < after.size()) bought_[k].resize(after.size(), false);
      for (std::size_t i = 0; i < after.size(); ++i) {
        // Lodging 0 and transport 0 come with every life; they are never bought.
        const bool gained = after[i] == 1 && (i >= before.size() || before[i] != 1);
        // Renting the same thing again after it lapsed is a gain, but not a new milestone in this
        // life.
        if (!gained || bought_[k][i]) continue;
        bought_[k][i] = true;
        const ItemRef item{static_cast<Owned>(k), static_cast<int>(i)};
        Milestone m;
        m.press = e.index;
        m.day = day_;
        m.life = life_;
        m.lifeDay = e.after.DayOfLife();
        m.item = item;
        m.price = economy_.Price(item);
        m.cash = e.after.cash;
        m.text = (Economy::Rented(item) ? "rented " : "bought ") + economy_.Name(item) + " ($" +
                 std::to_string(m.price) + ")";
        milestones_.push_back(m);
      }
    }
  }
  // Comes after the purchases, so an item is listed before the job it makes workable on the same
  // press.
  NoteJobs(e.after, e.index);
  samples_.push_back({e.index, day_, e.after.cash, e.after.health, e.after.hunger});
}

}  // namespace balance
