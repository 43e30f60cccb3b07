// lifesim_balance: plays lives with the real game code under named
// strategies, prints their tables as Markdown, draws the cash chart and
// checks the content's targets.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "core/Content.h"
#include "core/ContentFile.h"
#include "tools/balance/Chart.h"
#include "tools/balance/Report.h"
#include "tools/balance/Simulation.h"
#include "tools/balance/Strategy.h"
#include "tools/balance/Targets.h"
#include "tools/source_tree.h"

// The exit status is 0 after a full run, 1 when --check finds a missed target, 2 when --days or
// --every is rejected, and 3 when loading, playing or writing the chart fails. Parse and Fail
// supply their own codes.
int main(int argc, char** argv) {
  cli::CommandLine line("lifesim_balance",
                        "Plays lives with the real game code under named strategies and measures the economy.",
                        "[--strategy NAME] [--days N] [--png FILE] [--content DIR] [--every DAYS] [--check] [--trace]");
  line.Add()("strategy", "who plays: careful (default), greedy, reckless, new (a new player who follows the next-goal line), or all four one after another",
             cxxopts::value<std::string>(), "NAME")(
      "days", "game days to play at most, over all lives, 1 to 36500 (default 2920, eight years; 365 for reckless)",
      cxxopts::value<std::string>(), "N")(
      "png", "write the chart of cash over days with the job unlocks marked", cxxopts::value<std::string>(), "FILE")(
      "content", "the content folder to play (default the source tree's)", cxxopts::value<std::string>(), "DIR")(
      "every", "days between rows of the over-time table, 1 to 36500 (default: about 40 rows)",
      cxxopts::value<std::string>(), "DAYS")("check", "exit with 1 when a target of the content is missed")(
      "trace", "write every press and what it left to standard error");
  if (auto exit = line.Parse(argc, argv, std::cout, std::cerr)) return *exit;
  const std::string strategy = line.Text("strategy", "careful"), png = line.Text("png");
  const std::string contentDir = line.Text("content", source_tree::ContentDir());
  // The fallback 0 lies outside the accepted 1 to 36500, so further down it can only mean that the
  // option was not given, and the default is then chosen per strategy.
  const auto days = line.Int("days", 1, 36500, 0, std::cerr);
  if (!days) return 2;
  const auto every = line.Int("every", 1, 36500, 0, std::cerr);
  if (!every) return 2;
  const bool check = line.Has("check"), trace = line.Has("trace");

  // The names are checked before the content is loaded, so a mistyped strategy ends the run before
  // any life is played.
  std::vector<std::string> strategies = strategy == "all" ? balance::Strategy::Names() : std::vector{strategy};
  for (const auto& name : strategies) {
    const auto names = balance::Strategy::Names();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      return line.Fail("option --strategy takes careful, greedy, reckless, new or all, not \"" + name + "\"", std::cerr);
    }
  }

  try {
    const core::Content content = core::Content::Load(contentDir);
    std::vector<balance::RunResult> runs;
    bool missed = false;
    for (const auto& name : strategies) {
      balance::RunOptions options;
      options.strategy = name;
      // With "all" and no --days, reckless plays 365 days and the others 2920; with --days 100
      // each of them plays 100.
      options.days = *days > 0 ? *days : (name == "reckless" ? 365 : 8 * 365);
      if (trace) options.trace = &std::cerr;
      runs.push_back(balance::Simulate(content, options));
      balance::PrintReport(std::cout, runs.back(), {}, *every);
      // One missed target in any strategy sets this for good, but the loop goes on, so the
      // remaining reports are still printed.
      for (const auto& t : balance::TargetsFor(runs.back())) missed = missed || !t.met;
    }
    if (!png.empty()) {
      // The pointers are taken only now that runs has stopped growing, because a push_back may
      // move the results and leave earlier pointers dangling.
      std::vector<const balance::RunResult*> pointers;
      for (const auto& r : runs) pointers.push_back(&r);
      if (std::string error = balance::CashChart(pointers).Write(png); !error.empty()) {
        std::cerr << "lifesim_balance: " << error << "\n";
        return 3;
      }
    }
    // This comes after the chart, so a missed target does not keep the picture from being written,
    // while a chart that cannot be written returns 3 before this is reached.
    if (check && missed) {
      std::cerr << "lifesim_balance: a target is missed (see the Targets tables)\n";
      return 1;
    }
  } catch (const core::ContentError& e) {
    std::cerr << "lifesim_balance: the content is not usable: " << e.what() << "\n";
    return 3;
  } catch (const std::exception& e) {
    std::cerr << "lifesim_balance: " << e.what() << "\n";
    return 3;
  }
  return 0;
}
