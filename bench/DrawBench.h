#pragma once
// The drawing benchmarks are made at start-up, one for each screen a player reaches.
#include <string>

namespace bench {

void RegisterDrawBenchmarks();
// The name the drawing benchmark of a screen is registered under.
std::string DrawBenchmarkName(const std::string& screen);

}  // namespace bench
