#pragma once
// A window program the harness runs again and again: the game (in a fresh
// folder, on a fresh copy of its store) or a floor program, offscreen or on
// a real X display, with the harness's cache folder or an empty one.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "tools/bench_harness/ChildProcess.h"
#include "tools/bench_harness/TempFolder.h"

namespace benchharness {

class WindowProgram {
 public:
  // How one run is started.
  struct Run {
    bool frames = false;          // offscreen: every frame written to the folder
    bool stamps = true;           // every present stamped (the harness's stamp library)
    bool emptyCache = false;      // a cache folder of its own, empty: the first start
    std::vector<int> processors;  // the processors it may run on; empty: any
  };
  // The game, opening on the store's screen (a first run with no store),
  // then tapping its way on. `display`: an X display's name, or empty for
  // offscreen.
  WindowProgram(const std::string& lifesim, const std::string& store, const std::string& taps,
                const std::string& cacheHome, const std::string& display);
  // A floor program.
  WindowProgram(const std::string& floor, const std::string& cacheHome, const std::string& display,
                std::vector<std::string> args = {});

  std::unique_ptr<ChildProcess> Start(const Run& run) const;
  const std::string& folder() const { return folder_.path(); }
  const std::string& name() const { return argv_[0]; }

 private:
  std::map<std::string, std::string> Env(const Run& run) const;
  TempFolder folder_;
  std::string store_, copy_;
  std::string cacheHome_, display_;
  std::vector<std::string> argv_;
  std::map<std::string, std::string> extra_;
  mutable std::vector<std::unique_ptr<TempFolder>> emptyCaches_;
};

// Asks the program to end and throws when it does not end cleanly.
void StopCleanly(ChildProcess& child, const std::string& name);

constexpr double kFrameTimeout = 20.0;  // seconds; far beyond any start-up

// Seconds from process start to the first frame presented.
double FirstFrameSeconds(const WindowProgram& program, const WindowProgram::Run& run);

// The first frame of each program, `rounds` times in turn (A, B, C, A, ...),
// started as `run` says: by name, the spread of each in milliseconds
// (Stats.h). `label` heads the progress lines on standard error.
using NamedPrograms = std::vector<std::pair<std::string, const WindowProgram*>>;
nlohmann::json FirstFrameRounds(const NamedPrograms& programs, const WindowProgram::Run& run, int rounds,
                                const std::string& label);

// The program's own peak memory once it has drawn and gone to sleep.
long PeakKiB(const WindowProgram& program);

// The programs left idle side by side, each settled first, for `seconds`:
// by name, the processor time each used (ms) and how often its threads woke
// (wakeUpsPerSecond).
nlohmann::json IdleSideBySide(const NamedPrograms& programs, double seconds);

}  // namespace benchharness
