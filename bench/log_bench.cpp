// One line written to the log while the log overlay exists, once the
// overlay holds 1,000 lines and once it holds 100,000: the line reaches the
// overlay through the log's callback and is appended to its text. The same
// with the end of the frame that follows, in which the overlay's label is
// given the new entry; and with that frame drawn, over the main screen, as
// the window draws it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/window/Offscreen.h"
#include "app/window/Window.h"
#include "platform/prefstore.h"
#include "tools/bench_harness/GameRig.h"
#include "tools/source_tree.h"

namespace {

using benchharness::GameRig;
using Clock = std::chrono::steady_clock;

// Lines like the game's own, of a typical length.
const char* const kLines[] = {"not enough cash", "Start career", "not eligible for job", "already full",
                              "invalid amount"};
constexpr int kTimedLines = 100;

// Fills the overlay with `lines` lines, untimed.
void Fill(GameRig& rig, int lines) {
  rig.game().Call("Log.Clear", "");
  for (int i = 0; i < lines; ++i) rig.log().Write(kLines[i % 5]);
  rig.game().EndFrame();
}

// Each iteration fills the overlay anew and times kTimedLines lines; the
// time reported is for one line.
void BM_LogLineAfter(benchmark::State& state) {
  const int before = static_cast<int>(state.range(0));
  platform::MemoryPrefStore store;
  GameRig rig(store, GameRig::Start::Named, true);
  for (auto _ : state) {
    Fill(rig, before);
    const auto start = Clock::now();
    for (int i = 0; i < kTimedLines; ++i) rig.log().Write(kLines[i % 5]);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count() / kTimedLines);
  }
}
BENCHMARK(BM_LogLineAfter)->Arg(1000)->Arg(100000)->UseManualTime()->Iterations(40);

// A line and the end of the frame in which it came: the overlay's label
// is drawn anew with the entry added.
void BM_LogLineWithFrameAfter(benchmark::State& state) {
  const int before = static_cast<int>(state.range(0));
  platform::MemoryPrefStore store;
  GameRig rig(store, GameRig::Start::Named, true);
  for (auto _ : state) {
    Fill(rig, before);
    const auto start = Clock::now();
    for (int i = 0; i < kTimedLines; ++i) {
      rig.log().Write(kLines[i % 5]);
      rig.game().EndFrame();
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count() / kTimedLines);
  }
}
BENCHMARK(BM_LogLineWithFrameAfter)->Arg(1000)->Arg(100000)->UseManualTime()->Iterations(10);

// A line and the frame that shows it, drawn. The overlay already drawn
// once with all the lines before is not timed.
void BM_LogLineDrawnAfter(benchmark::State& state) {
  const int before = static_cast<int>(state.range(0));
  constexpr int kDrawnLines = 20;
  platform::MemoryPrefStore store;
  GameRig rig(store, GameRig::Start::Named, true);
  window::Offscreen offscreen(window::kDefaultWindowWidth, window::kDefaultWindowHeight, source_tree::AssetsDir());
  for (auto _ : state) {
    Fill(rig, before);
    offscreen.Draw(rig.game().ui());
    const auto start = Clock::now();
    for (int i = 0; i < kDrawnLines; ++i) {
      rig.log().Write(kLines[i % 5]);
      rig.game().EndFrame();
      offscreen.Draw(rig.game().ui());
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count() / kDrawnLines);
  }
}
BENCHMARK(BM_LogLineDrawnAfter)->Arg(1000)->Arg(100000)->UseManualTime()->Iterations(3);

}  // namespace
