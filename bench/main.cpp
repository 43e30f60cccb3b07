// lifesim_bench: the Google Benchmark suite, then the one table of figures
// and targets. `--harness FILE` names the results of lifesim_harness (the
// measurements of whole processes) to put in the table.
#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/DrawBench.h"
#include "bench/Summary.h"

namespace {

// Shows the usual console output and keeps each benchmark's time: the
// median when repetitions ran, else the one run.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.error_occurred) continue;
      const bool aggregate = run.run_type == Run::RT_Aggregate;
      if (aggregate && run.aggregate_name != "median") continue;
      const std::string name = run.run_name.str();
      if (!aggregate && medians_.count(name)) continue;
      const double ns = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
      ns_[name] = ns;
      for (const auto& [counter, value] : run.counters) counters_[name + "#" + counter] = value;
      if (aggregate) medians_.insert(name);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  const std::map<std::string, double>& ns() const { return ns_; }
  // Counters by "<benchmark>#<counter>".
  const std::map<std::string, double>& counters() const { return counters_; }

 private:
  std::map<std::string, double> ns_;
  std::map<std::string, double> counters_;
  std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string harness;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--harness") == 0 && i + 1 < argc) {
      harness = argv[++i];
    } else {
      args.push_back(argv[i]);
    }
  }
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
  bench::RegisterDrawBenchmarks();
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  bench::Summary summary(collector.ns(), collector.counters());
  summary.LoadHarness(harness);
  summary.Print(std::cout);
  return 0;
}
