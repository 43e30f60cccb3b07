// Drawing a frame with the software renderer, as the window does without a
// graphics driver: every screen and sub-panel a player reaches, each drawn
// at the window's default size once its text and pictures are made (the
// window's steady state), and the first frame of the busiest with nothing
// made yet.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/window/Offscreen.h"
#include "app/window/Window.h"
#include "bench/DrawBench.h"
#include "platform/prefstore.h"
#include "tools/bench_harness/GameRig.h"
#include "tools/bench_harness/Screens.h"
#include "tools/source_tree.h"

namespace bench {

namespace {

using benchharness::GameRig;

window::FrameState StateOf(GameRig& rig) {
  window::FrameState state;
  state.currentPanel = rig.game().CurrentPanel();
  // The window's default: no log overlay.
  state.logOverlay = false;
  return state;
}

void DrawScreen(benchmark::State& state, const benchharness::Screen& screen) {
  platform::MemoryPrefStore store;
  GameRig rig(store, screen.firstRun ? GameRig::Start::FirstRun : GameRig::Start::Named, false);
  rig.PressAll(screen.presses);
  const window::FrameState frame = StateOf(rig);
  window::Offscreen offscreen(window::kDefaultWindowWidth, window::kDefaultWindowHeight, source_tree::AssetsDir());
  offscreen.Draw(rig.game().ui(), frame);
  for (auto _ : state) benchmark::DoNotOptimize(offscreen.Draw(rig.game().ui(), frame).pixels);
  state.counters["elements"] = benchharness::DrawnElements(rig.game().ui());
}

// The first frame of a screen: the renderer, its fonts and pictures made
// anew, as when the window opens on it.
void DrawFirstFrame(benchmark::State& state, const benchharness::Screen& screen) {
  platform::MemoryPrefStore store;
  GameRig rig(store, screen.firstRun ? GameRig::Start::FirstRun : GameRig::Start::Named, false);
  rig.PressAll(screen.presses);
  const window::FrameState frame = StateOf(rig);
  for (auto _ : state) {
    window::Offscreen offscreen(window::kDefaultWindowWidth, window::kDefaultWindowHeight, source_tree::AssetsDir());
    benchmark::DoNotOptimize(offscreen.Draw(rig.game().ui(), frame).pixels);
  }
}

std::string Identifier(const std::string& name) {
  std::string id = name;
  for (char& c : id) c = c == ' ' ? '_' : c;
  return id;
}

}  // namespace

std::string DrawBenchmarkName(const std::string& screen) { return "BM_DrawScreen/" + Identifier(screen); }

void RegisterDrawBenchmarks() {
  for (const auto& screen : benchharness::PlayerScreens()) {
    benchmark::RegisterBenchmark(DrawBenchmarkName(screen.name).c_str(),
                                 [&screen](benchmark::State& s) { DrawScreen(s, screen); })
        ->Unit(benchmark::kMicrosecond);
  }
  const auto& busiest = benchharness::BusiestScreen();
  benchmark::RegisterBenchmark(("BM_DrawFirstFrame/" + Identifier(busiest.name)).c_str(),
                               [&busiest](benchmark::State& s) { DrawFirstFrame(s, busiest); })
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace bench
