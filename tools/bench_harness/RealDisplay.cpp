#include "tools/bench_harness/RealDisplay.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "platform/prefstore.h"
#include "tools/bench_harness/GameRig.h"
#include "tools/bench_harness/Stats.h"
#include "tools/bench_harness/WindowProgram.h"
#include "tools/bench_harness/XDisplay.h"

namespace benchharness {

namespace {

constexpr int kScreenWidth = 1280, kScreenHeight = 1200;  // the window opens at its full 540×960
constexpr int kClicks = 10;                               // clicks in each program's run
constexpr int kClickRuns = 3;                             // runs of each, in turn
constexpr double kClickTimeout = 2.0;                     // seconds; a click that draws nothing fails

// Where the window lies on the screen: the size it opens at, centred, as
// the game and the floors place it (no window manager moves it).
struct Placement {
  int x, y, w, h;
};

Placement WindowPlacement() {
  int w = 540, h = 960;
  const float k = std::min({1.0f, static_cast<float>(kScreenWidth) * 0.95f / static_cast<float>(w),
                            static_cast<float>(kScreenHeight) * 0.92f / static_cast<float>(h)});
  w = std::max(90, static_cast<int>(static_cast<float>(w) * k));
  h = std::max(160, static_cast<int>(static_cast<float>(h) * k));
  return {(kScreenWidth - w) / 2, (kScreenHeight - h) / 2, w, h};
}

struct Point {
  int x, y;
};

// The screen point at the middle of the main screen's button for `handler`.
Point ButtonOnScreen(const std::string& handler) {
  platform::MemoryPrefStore store;
  GameRig rig(store, GameRig::Start::Named, false);
  const auto* button = rig.game().FindButton(handler, "");
  if (!button) throw std::runtime_error("no button for " + handler);
  const auto r = button->rect();
  const Placement at = WindowPlacement();
  return {at.x + static_cast<int>((r.x + r.w / 2) / 360.0f * static_cast<float>(at.w)),
          at.y + static_cast<int>((r.y + r.h / 2) / 640.0f * static_cast<float>(at.h))};
}

// Clicks at each of `targets` in turn, `kClicks` times: the seconds from
// each click to the next frame presented.
std::vector<double> ClickToPicture(XDisplay& display, const WindowProgram& program, const std::vector<Point>& targets) {
  auto child = program.Start({});
  child->WaitForPresent(1, kFrameTimeout);
  child->WaitSettled(1.0, kFrameTimeout);
  std::vector<double> seconds;
  for (int i = 0; i < kClicks; ++i) {
    const Point p = targets[static_cast<std::size_t>(i) % targets.size()];
    display.MoveTo(p.x, p.y);
    // The pointer's arrival may draw (a button's hover); that frame is not the click's.
    ::usleep(50000);
    child->DropPresents();
    const auto clicked = std::chrono::steady_clock::now();
    display.Click();
    std::chrono::steady_clock::time_point shown{};
    if (!child->NextPresent(kClickTimeout, shown)) {
      throw std::runtime_error("a click at " + std::to_string(p.x) + "," + std::to_string(p.y) + " drew nothing in " +
                               program.name());
    }
    seconds.push_back(std::chrono::duration<double>(shown - clicked).count());
    // What the click started (the screen it opened, its sound) settles before the next.
    ::usleep(250000);
  }
  StopCleanly(*child, program.name());
  return seconds;
}

}  // namespace

nlohmann::json MeasureRealDisplay(const RealDisplayPrograms& p, int rounds, double idleSeconds) {
  XDisplay display(kScreenWidth, kScreenHeight);
  if (!display.available()) {
    std::fprintf(stderr, "  no real display: %s\n", display.why().c_str());
    return {{"why", display.why()}};
  }
  const std::string& name = display.name();
  const WindowProgram game(p.lifesim, p.store, "", p.cacheHome, name), bare(p.minimal, p.cacheHome, name),
      text(p.textFloor, p.cacheHome, name), redraw(p.minimal, p.cacheHome, name, {"--redraw-on-click"});
  const NamedPrograms starts = {{"game", &game}, {"minimal", &bare}, {"text", &text}};
  // One of each first, untimed: the display's libraries come into the page cache.
  for (const auto& [n, program] : starts) FirstFrameSeconds(*program, {});

  nlohmann::json result;
  result["display"] = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + " Xvfb";
  result["firstFrameMs"] = FirstFrameRounds(starts, {}, rounds, "on the display");

  std::vector<double> gamePeaks, barePeaks;
  for (int r = 0; r < 3; ++r) {
    gamePeaks.push_back(static_cast<double>(PeakKiB(game)));
    barePeaks.push_back(static_cast<double>(PeakKiB(bare)));
  }
  result["peakKiB"] = {{"game", Median(gamePeaks)}, {"minimal", Median(barePeaks)}};
  std::fprintf(stderr, "  peak memory on the display, main screen: %.0f KiB (minimal %.0f KiB)\n", Median(gamePeaks),
               Median(barePeaks));

  result["idle"] = IdleSideBySide({{"game", &game}, {"minimal", &bare}}, idleSeconds);

  // The main screen's jobs and items buttons in turn: each click opens the other screen.
  const std::vector<Point> gameTargets = {ButtonOnScreen("GameManager.OnClickJobs"),
                                          ButtonOnScreen("GameManager.OnClickItems")};
  const Placement at = WindowPlacement();
  const std::vector<Point> middle = {{at.x + at.w / 2, at.y + at.h / 2}};
  std::vector<double> gameClicks, bareClicks;
  for (int r = 0; r < kClickRuns; ++r) {
    for (double s : ClickToPicture(display, game, gameTargets)) gameClicks.push_back(s);
    for (double s : ClickToPicture(display, redraw, middle)) bareClicks.push_back(s);
    std::fprintf(stderr, "  click to picture, run %d: median %.2f ms (minimal %.2f ms)\n", r + 1,
                 Median(gameClicks) * 1e3, Median(bareClicks) * 1e3);
  }
  result["clickMs"] = {{"game", SpreadMs(gameClicks)}, {"minimal", SpreadMs(bareClicks)}};
  return result;
}

}  // namespace benchharness
