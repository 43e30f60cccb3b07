#pragma once
// The simulator's tables, written as Markdown so that the design note can
// show them as they come: what was reached and bought when, the deaths,
// cash, health and hunger over time, and the targets with their figures.
#include <ostream>

#include "tools/balance/Simulation.h"
#include "tools/balance/Targets.h"

namespace balance {

// everyDays: the spacing of the rows of the over-time table; 0 picks one that gives about 40 rows.
void PrintReport(std::ostream& out, const RunResult& run, const Limits& limits, int everyDays = 0);

}  // namespace balance
