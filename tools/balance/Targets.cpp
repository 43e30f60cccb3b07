/*
 * Judges a finished log against the limits and gives each target a title, a verdict and the figure
 * behind it. TargetsFor picks the list by strategy name, and the lists draw on the same milestone
 * searches and on LongestStretch. The searches take the first match and the stretches subtract
 * neighbouring presses, so both rely on milestones standing in the order they happened.
 */
#include "tools/balance/Targets.h"

#include <algorithm>
#include <cstdio>

namespace balance {

namespace {

std::string Years(int days) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", days / 365.0);
  return text;
}

}  // namespace

// Finds the longest gap in presses between new things, counting from press 0; a negative window
// means the whole run. With milestones at 10, 25 and 90 and a window of 60, the gaps are 10, 15
// and then 35, cut off at press 60. On a tie the earlier gap is kept.
Stretch LongestStretch(const RunResult& run, long window) {
  Stretch out;
  long last = 0;
  std::string lastText = "the start";
  const bool windowed = window >= 0;
  for (const auto& m : run.log->milestones()) {
    // Job 1 needs nothing: every life has it from the start, so it is never something new.
    if (m.isJob && m.job == JobRef{false, 1}) continue;
    if (m.press == last && last != 0) continue;  // several new things at one press are one moment
    // The first milestone past the window closes the last gap at the window's edge, and nothing
    // later can matter.
    if (windowed && m.press > window) {
      if (window - last > out.presses) out = {window - last, lastText, "press " + std::to_string(window)};
      return out;
    }
    if (m.press - last > out.presses) out = {m.press - last, lastText, m.text};
    last = m.press;
    lastText = m.text;
  }
  // A run shorter than the window is measured to its own last press, so presses that were never
  // made do not count as a gap.
  const long end = windowed ? std::min(window, run.log->presses()) : run.log->presses();
  // After a finished run nothing new was left to find, so its tail is not a gap. With a window the
  // tail counts all the same.
  if ((!run.finished || windowed) && end - last > out.presses) {
    out = {end - last, lastText, end == run.log->presses() ? "the end of the run" : "press " + std::to_string(end)};
  }
  return out;
}

std::vector<Target> CarefulTargets(const RunResult& run, const Limits& limits) {
  const auto& log = *run.log;
  std::vector<Target> out;

  // Stays null when nothing was bought, which fails the target; the verdict tests it before
  // reading the press.
  const Milestone* first = nullptr;
  for (const auto& m : log.milestones()) {
    if (!m.isJob) {
      first = &m;
      break;
    }
  }
  out.push_back({"first purchase within the first " + std::to_string(limits.firstPurchasePresses) + " presses",
                 first && first->press <= limits.firstPurchasePresses,
                 first ? "press " + std::to_string(first->press) + ": " + first->text : "nothing bought"});

  std::vector<std::string> unreached;
  for (const auto& job : run.economy->jobs()) {
    // A milestone from any life will do, so a job reached before a death still counts.
    const bool reached = std::any_of(log.milestones().begin(), log.milestones().end(),
                                     [&job](const Milestone& m) { return m.isJob && m.job == job; });
    if (!reached) unreached.push_back(job.Code());
  }
  std::string missing;
  for (const auto& code : unreached) missing += (missing.empty() ? "" : " ") + code;
  out.push_back({"every office and criminal job reachable", unreached.empty(),
                 unreached.empty() ? "all 20 reached" : "never reached: " + missing});

  // The first time the job was reached decides, in whichever life that was. Both ends of the range
  // are allowed, and days are counted from the start of that life, so days spent in earlier lives
  // do not make it late.
  const Milestone* top = nullptr;
  for (const auto& m : log.milestones()) {
    if (m.isJob && m.job == JobRef{false, 12}) {
      top = &m;
      break;
    }
  }
  out.push_back({"office job 12 reached after " + Years(limits.topJobFirstDay) + " to " + Years(limits.topJobLastDay) +
                     " years",
                 top && top->lifeDay >= limits.topJobFirstDay && top->lifeDay <= limits.topJobLastDay,
                 top ? "day " + std::to_string(top->lifeDay) + " of the life (" + Years(top->lifeDay) + " years), press " +
                           std::to_string(top->press)
                     : "never reached"});

  // No window here: the whole run is measured, including the tail when it ended unfinished.
  const Stretch stretch = LongestStretch(run);
  out.push_back({"no stretch of more than " + std::to_string(limits.longestStretch) + " presses without something new",
                 stretch.presses <= limits.longestStretch,
                 std::to_string(stretch.presses) + " presses, from \"" + stretch.from + "\" to \"" + stretch.to + "\""});

  // The same measure over the opening presses, with a limit of its own, so that a slow start shows
  // even when a longer gap comes later.
  const Stretch early = LongestStretch(run, limits.earlyPresses);
  out.push_back({"no stretch of more than " + std::to_string(limits.earlyStretch) +
                     " presses without something new within the first " + std::to_string(limits.earlyPresses) +
                     " presses",
                 early.presses <= limits.earlyStretch,
                 std::to_string(early.presses) + " presses, from \"" + early.from + "\" to \"" + early.to + "\""});

  out.push_back({"the careful player never dies", log.deaths().empty(),
                 std::to_string(log.deaths().size()) + " deaths"});
  return out;
}

std::vector<Target> RecklessTargets(const RunResult& run, const Limits& limits) {
  const auto& deaths = run.log->deaths();
  // The test for an empty list must come first, since front() needs an element. A run without
  // deaths fails this target, and a death on the limit day itself still passes.
  const bool early = !deaths.empty() && deaths.front().lifeDay <= limits.recklessDeathDay;
  return {{"the reckless player dies within its first game year", early,
           deaths.empty() ? "never died"
                          : "first death on day " + std::to_string(deaths.front().lifeDay) + ": " + deaths.front().reason}};
}

namespace {

// The pointer leads into the log's own list, so it is good only while the log lives and records
// nothing more. Null means nothing was bought.
const Milestone* FirstPurchase(const RunLog& log) {
  for (const auto& m : log.milestones()) {
    if (!m.isJob) return &m;
  }
  return nullptr;
}

// A job may be listed again in a later life; the earliest entry is returned, or null if there is
// none.
const Milestone* FirstReached(const RunLog& log, const JobRef& job) {
  for (const auto& m : log.milestones()) {
    if (m.isJob && m.job == job) return &m;
  }
  return nullptr;
}

}  // namespace

std::vector<Target> NewPlayerTargets(const RunResult& run, const Limits& limits) {
  const auto& log = *run.log;
  std::vector<Target> out;
  const Milestone* first = FirstPurchase(log);
  out.push_back({"first purchase by press " + std::to_string(limits.newFirstPurchasePresses),
                 first && first->press <= limits.newFirstPurchasePresses,
                 first ? "press " + std::to_string(first->press) + ": " + first->text : "nothing bought"});

  // Measured in presses over the whole run, not in days of a life.
  const Milestone* third = FirstReached(log, JobRef{false, 3});
  out.push_back({"office job 3 by press " + std::to_string(limits.newOfficeJob3Presses),
                 third && third->press <= limits.newOfficeJob3Presses,
                 third ? "press " + std::to_string(third->press) : "never reached"});

  std::string missing;
  const Milestone* last = nullptr;  // the office job reached last
  for (const auto& job : run.economy->jobs()) {
    if (job.criminal) continue;
    const Milestone* reached = FirstReached(log, job);
    if (!reached) missing += (missing.empty() ? "" : " ") + job.Code();
    // Compares by press because the job list need not be in the order of reaching. Of two jobs
    // reached at one press, the one listed first is kept.
    if (reached && (!last || reached->press > last->press)) last = reached;
  }
  // Testing last as well covers an economy without office jobs: missing would be empty then, but
  // there would be no milestone to read.
  out.push_back({"every office job reached", missing.empty() && last,
                 missing.empty() && last ? "all 12, the last (" + last->job.Code() + ") on day " +
                                               std::to_string(last->lifeDay) + " of the life (" + Years(last->lifeDay) +
                                               " years), press " + std::to_string(last->press)
                                         : "never reached: " + missing});

  out.push_back({"no death from following the line", log.deaths().empty(),
                 log.deaths().empty() ? "0 deaths"
                                      : std::to_string(log.deaths().size()) + " deaths, the first on day " +
                                            std::to_string(log.deaths().front().lifeDay) + ": " +
                                            log.deaths().front().reason});

  // Shares its window with the careful player's early target but has its own limit on the gap.
  const Stretch early = LongestStretch(run, limits.earlyPresses);
  out.push_back({"no stretch of more than " + std::to_string(limits.newEarlyStretch) +
                     " presses without something new within the first " + std::to_string(limits.earlyPresses) +
                     " presses",
                 early.presses <= limits.newEarlyStretch,
                 std::to_string(early.presses) + " presses, from \"" + early.from + "\" to \"" + early.to + "\""});
  return out;
}

// The names must match those Strategy::Make accepts. A strategy without targets, such as "greedy",
// gets an empty list rather than an error.
std::vector<Target> TargetsFor(const RunResult& run, const Limits& limits) {
  if (run.strategy == "careful") return CarefulTargets(run, limits);
  if (run.strategy == "new") return NewPlayerTargets(run, limits);
  if (run.strategy == "reckless") return RecklessTargets(run, limits);
  return {};
}

}  // namespace balance
