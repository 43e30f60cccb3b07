// lifesim_balance: plays lives with the real game code under named
// strategies, prints their tables as Markdown, draws the cash chart and
// checks the content's targets.
#include <algorithm>
#include <charconv>
#include <iostream>
#include <string>
#include <vector>

#include "core/Content.h"
#include "core/content.h"
#include "tools/balance/Chart.h"
#include "tools/balance/Report.h"
#include "tools/balance/Simulation.h"
#include "tools/balance/Strategy.h"
#include "tools/balance/Targets.h"

namespace {

constexpr const char* kUsage =
    "usage: lifesim_balance [--strategy careful|greedy|reckless|all] [--days N] [--png FILE]\n"
    "                       [--content DIR] [--every DAYS] [--check] [--trace]\n"
    "  --strategy  who plays (default careful; all plays the three one after another)\n"
    "  --days      game days to play at most, over all lives, 1 to 36500\n"
    "              (default 2920, eight years; 365 for reckless)\n"
    "  --png       write the chart of cash over days with the job unlocks marked\n"
    "  --content   the content folder to play (default the shipped one)\n"
    "  --every     days between rows of the over-time table (default: about 40 rows)\n"
    "  --check     exit with 1 when a target of the content is missed\n"
    "  --trace     write every press and what it left to standard error\n";

bool ParseInt(const std::string& text, int low, int high, int& out) {
  int value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || value < low || value > high) return false;
  out = value;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string strategy = "careful", png, contentDir;
  int days = 0, every = 0;
  bool check = false, trace = false;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string text;
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--strategy" && value(strategy)) {
    } else if (a == "--png" && value(png)) {
    } else if (a == "--content" && value(contentDir)) {
    } else if (a == "--days" && value(text) && ParseInt(text, 1, 36500, days)) {
    } else if (a == "--every" && value(text) && ParseInt(text, 1, 36500, every)) {
    } else if (a == "--check") {
      check = true;
    } else if (a == "--trace") {
      trace = true;
    } else {
      std::cerr << "lifesim_balance: cannot use \"" << a << "\"" << (text.empty() ? "" : " " + text) << "\n" << kUsage;
      return 2;
    }
  }
  std::vector<std::string> strategies = strategy == "all" ? balance::Strategy::Names() : std::vector{strategy};
  for (const auto& name : strategies) {
    const auto names = balance::Strategy::Names();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      std::cerr << "lifesim_balance: no strategy named \"" << name << "\"\n" << kUsage;
      return 2;
    }
  }

  try {
    const core::Content content = core::Content::Load(contentDir.empty() ? core::Content::DefaultDir() : contentDir);
    std::vector<balance::RunResult> runs;
    bool missed = false;
    for (const auto& name : strategies) {
      balance::RunOptions options;
      options.strategy = name;
      options.days = days > 0 ? days : (name == "reckless" ? 365 : 8 * 365);
      if (trace) options.trace = &std::cerr;
      runs.push_back(balance::Simulate(content, options));
      balance::PrintReport(std::cout, runs.back(), {}, every);
      for (const auto& t : balance::TargetsFor(runs.back())) missed = missed || !t.met;
    }
    if (!png.empty()) {
      std::vector<const balance::RunResult*> pointers;
      for (const auto& r : runs) pointers.push_back(&r);
      if (std::string error = balance::CashChart(pointers).Write(png); !error.empty()) {
        std::cerr << "lifesim_balance: " << error << "\n";
        return 3;
      }
    }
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
