#pragma once
// The rows measured on a real X display (an Xvfb server of the harness's
// own) with the renderer SDL chooses there, as a player's window runs: the
// first frame, the peak memory and the idle window beside the minimal
// program on the same display, and the time from a click (XTest) to the
// next frame presented, beside the minimal program redrawing on a click.
#include <nlohmann/json.hpp>
#include <string>

namespace benchharness {

struct RealDisplayPrograms {
  std::string lifesim, minimal, textFloor;
  std::string store;      // a returning player's: the window opens on the main screen
  std::string cacheHome;  // the harness's cache folder
};

// The rows as JSON; {"why": ...} when no display could be had.
nlohmann::json MeasureRealDisplay(const RealDisplayPrograms& programs, int rounds, double idleSeconds);

}  // namespace benchharness
