#pragma once
// The figures the harness takes from a run of samples.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

namespace benchharness {

// The q-quantile (0..1) of the samples, between the two nearest; 0 for none.
inline double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const double at = q * static_cast<double>(v.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(at));
  const std::size_t above = std::min(below + 1, v.size() - 1);
  return v[below] + (v[above] - v[below]) * (at - static_cast<double>(below));
}

inline double Median(const std::vector<double>& v) { return Quantile(v, 0.5); }

// Seconds as milliseconds: the median, the middle half's ends and the worst.
inline nlohmann::json SpreadMs(const std::vector<double>& seconds) {
  return {{"median", Median(seconds) * 1e3},
          {"p25", Quantile(seconds, 0.25) * 1e3},
          {"p75", Quantile(seconds, 0.75) * 1e3},
          {"worst", Quantile(seconds, 1.0) * 1e3},
          {"samples", seconds.size()}};
}

}  // namespace benchharness
