#pragma once
// The targets the shipped content must meet, measured on a run: for the
// careful player the first purchase, every job reached, the time to the top
// office job and the longest stretch without anything new; for the
// reckless player an early death; for the new player, who only follows the
// next-goal line, an opening as lively and a life as safe.
#include <string>
#include <vector>

#include "tools/balance/Simulation.h"

namespace balance {

struct Target {
  std::string name;
  bool met = false;
  std::string figure;  // the measured value, in words
};

struct Limits {
  long firstPurchasePresses = 30;
  int topJobFirstDay = 2 * 365;
  int topJobLastDay = 8 * 365;
  long longestStretch = 200;
  // The opening must hold a player: something new at least this often
  // (a rented lodging is given back when the player moves to the other, so
  // the House is saved for at a job of the Apartment alone)...
  long earlyStretch = 60;
  // ...over the first this many presses.
  long earlyPresses = 500;
  int recklessDeathDay = 365;
  // The new player, who follows the next-goal line: its first purchase, the
  // third office job, and something new this often in the opening.
  long newFirstPurchasePresses = 20;
  long newOfficeJob3Presses = 120;
  long newEarlyStretch = 40;
};

// The longest run of presses in which no job became workable and nothing was
// bought for the first time in the life, from the first press to the last new
// thing (or to the end of the run, when not everything was reached). Job 1,
// which every life has from its start, is not a new thing.
struct Stretch {
  long presses = 0;
  std::string from, to;
};
// With a window, only the first `window` presses are looked at: a stretch
// still open at the window's end is counted to that end.
Stretch LongestStretch(const RunResult& run, long window = -1);

std::vector<Target> CarefulTargets(const RunResult& run, const Limits& limits = {});
std::vector<Target> RecklessTargets(const RunResult& run, const Limits& limits = {});
std::vector<Target> NewPlayerTargets(const RunResult& run, const Limits& limits = {});
// The targets of a strategy: careful, reckless and new have some, greedy has none.
std::vector<Target> TargetsFor(const RunResult& run, const Limits& limits = {});

}  // namespace balance
