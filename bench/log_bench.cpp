// One line written to the log while the log overlay exists, once the
// overlay holds 1,000 lines and once it holds 100,000: the line reaches the
// overlay through the log's callback and is appended to its text. And the
// same with the frame that follows, in which the overlay's label is given
// the text anew.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "platform/prefstore.h"
#include "tools/bench_harness/GameRig.h"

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

}  // namespace
