#include "tools/bench_harness/WindowProgram.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "tools/bench_harness/Stats.h"

namespace benchharness {

namespace {

void CopyStore(const std::string& from, const std::string& to) {
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
  if (std::filesystem::exists(from + "-wal")) {
    std::filesystem::copy_file(from + "-wal", to + "-wal", std::filesystem::copy_options::overwrite_existing);
  }
}

}  // namespace

WindowProgram::WindowProgram(const std::string& lifesim, const std::string& store, const std::string& taps,
                             const std::string& cacheHome, const std::string& display)
    : cacheHome_(cacheHome), display_(display) {
  copy_ = folder_.File("lifesim.db");
  if (!store.empty()) CopyStore(store, copy_);
  argv_ = {lifesim, "--store", copy_};
  if (!taps.empty()) extra_["LIFESIM_TAPS"] = taps;
}

WindowProgram::WindowProgram(const std::string& floor, const std::string& cacheHome, const std::string& display,
                             std::vector<std::string> args)
    : cacheHome_(cacheHome), display_(display), argv_{floor} {
  argv_.insert(argv_.end(), args.begin(), args.end());
}

// Offscreen: no display and the software renderer, as SDL's offscreen
// driver takes. On a display: the renderer SDL chooses there by default.
// Either way a sound device that takes sound and plays it nowhere (SDL's
// dummy driver, whose audio thread wakes as a real device's does). The cache
// folder is the harness's own, which the runs share (the game remembers
// where its font is there), or an empty one, so the user's own is left alone.
std::map<std::string, std::string> WindowProgram::Env(const Run& run) const {
  std::map<std::string, std::string> env = {{"SDL_AUDIODRIVER", "dummy"}};
  if (display_.empty()) {
    env["SDL_VIDEODRIVER"] = "offscreen";
    if (run.frames) env["SDL_VIDEO_OFFSCREEN_SAVE_FRAMES"] = "1";
  } else {
    env["SDL_VIDEODRIVER"] = "x11";
    env["DISPLAY"] = display_;
  }
  if (run.emptyCache) {
    emptyCaches_.push_back(std::make_unique<TempFolder>());
    env["XDG_CACHE_HOME"] = emptyCaches_.back()->path();
  } else {
    env["XDG_CACHE_HOME"] = cacheHome_;
  }
  env.insert(extra_.begin(), extra_.end());
  return env;
}

std::unique_ptr<ChildProcess> WindowProgram::Start(const Run& run) const {
  ChildProcess::Options options{argv_, folder_.path(), Env(run), "", "", run.processors, ""};
  if (run.stamps) options.presentStamps = PRESENT_STAMP_LIBRARY;
  return std::make_unique<ChildProcess>(options);
}

void StopCleanly(ChildProcess& child, const std::string& name) {
  if (child.Stop().exitStatus != 0) throw std::runtime_error(name + " did not close cleanly");
}

double FirstFrameSeconds(const WindowProgram& program, const WindowProgram::Run& run) {
  auto child = program.Start(run);
  const double seconds = child->WaitForPresent(1, kFrameTimeout);
  StopCleanly(*child, program.name());
  return seconds;
}

nlohmann::json FirstFrameRounds(const NamedPrograms& programs, const WindowProgram::Run& run, int rounds,
                                const std::string& label) {
  std::vector<std::vector<double>> times(programs.size());
  for (int r = 0; r < rounds; ++r) {
    std::string line;
    for (std::size_t i = 0; i < programs.size(); ++i) {
      times[i].push_back(FirstFrameSeconds(*programs[i].second, run));
      char figure[96];
      std::snprintf(figure, sizeof figure, "%s %s %.1f ms", i ? "," : "", programs[i].first.c_str(),
                    times[i].back() * 1e3);
      line += figure;
    }
    std::fprintf(stderr, "  %s, round %d:%s\n", label.c_str(), r + 1, line.c_str());
  }
  nlohmann::json result = nlohmann::json::object();
  for (std::size_t i = 0; i < programs.size(); ++i) result[programs[i].first] = SpreadMs(times[i]);
  return result;
}

long PeakKiB(const WindowProgram& program) {
  WindowProgram::Run run;
  run.stamps = false;
  auto child = program.Start(run);
  child->WaitSettled(0.2, kFrameTimeout);
  const long kib = child->PeakKiB();
  StopCleanly(*child, program.name());
  return kib;
}

nlohmann::json IdleSideBySide(const NamedPrograms& programs, double seconds) {
  WindowProgram::Run run;
  run.stamps = false;
  std::vector<std::unique_ptr<ChildProcess>> children;
  for (const auto& [name, program] : programs) children.push_back(program->Start(run));
  // Settled: past their start and asleep. A sound device opened at the start
  // may stay open a moment longer than that.
  for (auto& child : children) child->WaitSettled(2.0, kFrameTimeout);
  std::vector<double> cpu;
  std::vector<long> wakeUps;
  for (auto& child : children) {
    cpu.push_back(child->CpuSeconds());
    wakeUps.push_back(child->WakeUps());
  }
  ::usleep(static_cast<useconds_t>(seconds * 1e6));
  nlohmann::json result = {{"seconds", seconds}};
  for (std::size_t i = 0; i < children.size(); ++i) {
    const double cpuMs = (children[i]->CpuSeconds() - cpu[i]) * 1e3;
    const double perSecond = static_cast<double>(children[i]->WakeUps() - wakeUps[i]) / seconds;
    result[programs[i].first] = {{"cpuMs", cpuMs}, {"wakeUpsPerSecond", perSecond}};
    std::fprintf(stderr, "  idle for %.0f s: %s %.0f ms of processor time, %.1f wake-ups a second\n", seconds,
                 programs[i].first.c_str(), cpuMs, perSecond);
  }
  for (std::size_t i = 0; i < children.size(); ++i) StopCleanly(*children[i], programs[i].second->name());
  return result;
}

}  // namespace benchharness
