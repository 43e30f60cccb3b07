#pragma once
// Plays one strategy on one content from a first start of the game: a new
// character, then decisions until every job has been reached, the day limit
// passes, or the game stops moving. A death starts the next life at once.
#include <memory>
#include <ostream>
#include <string>

#include "core/Content.h"
#include "tools/balance/Economy.h"
#include "tools/balance/RunLog.h"

namespace balance {

struct RunOptions {
  std::string strategy = "careful";
  int days = 8 * 365;  // game days over all lives
  // Stop after this many presses without a day passing: the strategy is stuck.
  long stuckPresses = 5000;
  // When set, every press is written here, one a line.
  std::ostream* trace = nullptr;
};

struct RunResult {
  std::string strategy;
  std::unique_ptr<Economy> economy;
  std::unique_ptr<RunLog> log;
  bool finished = false;  // every job reached
  std::string stopped;    // why the run ended early, when it did
};

// Throws std::invalid_argument for an unknown strategy and std::runtime_error
// when the game refuses a press the strategy needs.
RunResult Simulate(const core::Content& content, const RunOptions& options);

}  // namespace balance
