#pragma once
// The one table `make bench` ends with: every figure beside what it is
// measured against, the ratio, the target and whether it holds, from this
// run's benchmarks and the process harness's results.
#include <map>
#include <ostream>
#include <string>

namespace bench {

class Summary {
 public:
  // Benchmark results: real time of one iteration in nanoseconds, by name.
  // Counters by "<benchmark>#<counter>" (the keys of a loaded record).
  Summary(std::map<std::string, double> nanoseconds, std::map<std::string, double> counters);
  // The harness's results (lifesim_harness --out); rows that need them say
  // so when the file is missing or unreadable.
  void LoadHarness(const std::string& file);
  // Prints the machine and the table, in Markdown.
  void Print(std::ostream& out) const;

 private:
  struct Row;
  // The time of a benchmark, found by its name or by the name followed by
  // its options ("/iterations:40/manual_time"); negative when it did not run.
  double Ns(const std::string& name) const;
  double Counter(const std::string& name, const std::string& counter) const;
  std::map<std::string, double> ns_;
  std::map<std::string, double> counters_;
  std::string harness_;  // the harness's JSON text, or empty
  std::string harnessError_;
};

// "AMD EPYC, 2 cores (nproc)": the processor's model name from /proc/cpuinfo
// and the number of processors this process may run on.
std::string Machine();

}  // namespace bench
