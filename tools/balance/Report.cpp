/*
 * Writes one finished run as Markdown: a summary, purchase counts, milestones, deaths, a thinned
 * table of samples and the targets. The figures come from the run's log, the item names from its
 * economy, so both pointers must be set. Nothing in the run is changed.
 */
#include "tools/balance/Report.h"

#include <algorithm>
#include <string>

namespace balance {

namespace {

// A life begins at 18 and a year has 365 days with no leap days: life day 800 reads "20y 70d".
std::string Age(int lifeDay) {
  return std::to_string(18 + lifeDay / 365) + "y " + std::to_string(lifeDay % 365) + "d";
}

}  // namespace

void PrintReport(std::ostream& out, const RunResult& run, const Limits& limits, int everyDays) {
  const RunLog& log = *run.log;
  out << "## Strategy: " << run.strategy << "\n\n";
  out << "Played " << log.presses() << " presses over " << log.day() << " game days in " << log.lives()
      << (log.lives() == 1 ? " life" : " lives") << "; " << (run.finished ? "every job reached" : "stopped");
  if (!run.stopped.empty()) out << " (" << run.stopped << ")";
  out << ". Food bought " << log.foodBought() << " times, medicine " << log.medicineBought() << " times, for $"
      << log.foodSpent() << " in all; " << log.warnings() << " low health or hunger warnings.\n\n";

  const auto& content = run.economy->content();
  std::string bought;
  // The log's count lists reach just as far as the highest number bought, so items beyond their
  // end print as 0. Both calls append to the same text, which keeps the commas running from foods
  // into medicines.
  auto counts = [&bought](const std::vector<int>& n, const auto& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      bought += (bought.empty() ? " " : ", ") + items[i].name + " " + std::to_string(i < n.size() ? n[i] : 0);
    }
  };
  counts(log.foodCounts(), content.foods);
  counts(log.medicineCounts(), content.medicines);
  out << "Times bought:" << bought << ".\n\n";
  out << "### New jobs and first purchases\n\n";
  out << "| press | day | life | age | cash after | what |\n|---:|---:|---:|---|---:|---|\n";
  for (const auto& m : log.milestones()) {
    out << "| " << m.press << " | " << m.day << " | " << m.life << " | " << Age(m.lifeDay) << " | " << m.cash << " | "
        << (m.isJob ? "**" + m.text + "**" : m.text) << " |\n";
  }
  out << "\n### Deaths\n\n";
  if (log.deaths().empty()) {
    out << "None.\n";
  } else {
    out << "| press | day | life | age | cause |\n|---:|---:|---:|---|---|\n";
    for (const auto& d : log.deaths()) {
      out << "| " << d.press << " | " << d.day << " | " << d.life << " | " << Age(d.lifeDay) << " | " << d.reason
          << " |\n";
    }
  }

  const auto& samples = log.samples();
  // Rounds up, so 2920 days give a row every 73 days. The minimum of 1 keeps the division further
  // down valid for a run in which no day passed.
  if (everyDays <= 0) everyDays = std::max(1, (log.day() + 39) / 40);
  out << "\n### Cash, health and hunger every " << everyDays << " days\n\n";
  out << "| day | press | cash | health | hunger |\n|---:|---:|---:|---:|---:|\n";
  int nextDay = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto& s = samples[i];
    // The row of a day is its last press.
    const bool lastOfDay = i + 1 == samples.size() || samples[i + 1].day != s.day;
    // A day's last press is shown once the next due day is reached; the very last sample is
    // printed even when it is not due.
    if (!lastOfDay || (s.day < nextDay && i + 1 != samples.size())) continue;
    out << "| " << s.day << " | " << s.press << " | " << s.cash << " | " << s.health << " | " << s.hunger << " |\n";
    // Moves to the next multiple of the spacing rather than adding to the day shown, so rows do
    // not drift: with 73, a row at day 150 makes 219 the next.
    nextDay = (s.day / everyDays + 1) * everyDays;
  }

  const auto targets = TargetsFor(run, limits);
  if (!targets.empty()) {
    out << "\n### Targets\n\n| target | met | figure |\n|---|---|---|\n";
    for (const auto& t : targets) out << "| " << t.name << " | " << (t.met ? "yes" : "**NO**") << " | " << t.figure << " |\n";
  }
  out << "\n";
}

}  // namespace balance
