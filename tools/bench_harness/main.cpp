// lifesim_harness: measures what only whole processes show, running the
// programs in turn (A, B, A, B, ...) so that a busy machine slows both alike:
//  - process start to the first frame presented, offscreen, for the game's
//    window and for a minimal SDL program;
//  - peak resident memory of the window on the busiest screen, and of the
//    minimal program;
//  - a scripted ten-year life through the driver's process, beside the same
//    commands called in this process.
// Writes the medians as JSON for lifesim_bench's table.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/Driver.h"
#include "platform/prefstore.h"
#include "tools/bench_harness/ChildProcess.h"
#include "tools/bench_harness/GameRig.h"
#include "tools/bench_harness/LifeScript.h"
#include "tools/bench_harness/Screens.h"
#include "tools/bench_harness/TempFolder.h"

namespace bh = benchharness;

namespace {

constexpr double kFrameTimeout = 20.0;  // seconds; far beyond any start-up

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The environment both window programs get: no display, no sound device,
// and every presented frame written to the working folder, where the
// harness sees it appear.
std::map<std::string, std::string> OffscreenEnv() {
  return {{"SDL_VIDEODRIVER", "offscreen"},
          {"SDL_AUDIODRIVER", "dummy"},
          {"SDL_VIDEO_OFFSCREEN_SAVE_FRAMES", "1"}};
}

// A store with a character made and the tutorial read: the window opens on
// the main screen, as it does for a returning player.
void MakeReturningPlayer(const std::string& path) {
  app::Driver::Options options;
  options.storePath = path;
  app::Driver driver(options);
  for (const char* c : {"type nameText Alex", "press GameManager.OnClickChooseAvatar 2", "press GameManager.OnClickProceed"}) {
    if (driver.Handle(c) != "\"ok\"") throw std::runtime_error(std::string("cannot make the store: ") + c);
  }
  while (driver.Handle("visible tutorialPanel") == "true") driver.Handle("press Tutorial.OnClick");
}

void CopyStore(const std::string& from, const std::string& to) {
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
  if (std::filesystem::exists(from + "-wal")) {
    std::filesystem::copy_file(from + "-wal", to + "-wal", std::filesystem::copy_options::overwrite_existing);
  }
}

// The taps (fractions of the window) that open a screen from the main
// screen, found by pressing the same buttons in a game of our own.
std::string TapsFor(const bh::Screen& screen) {
  platform::MemoryPrefStore store;
  bh::GameRig rig(store, screen.firstRun ? bh::GameRig::Start::FirstRun : bh::GameRig::Start::Named, false);
  std::string taps;
  char point[64];
  for (const auto& press : screen.presses) {
    const auto [handler, arg] = bh::SplitPress(press);
    const auto* button = rig.game().FindButton(handler, arg);
    if (!button) throw std::runtime_error("no button for " + press);
    const auto r = button->rect();
    std::snprintf(point, sizeof point, "%s%.5f,%.5f", taps.empty() ? "" : ";", (r.x + r.w / 2) / 360.0f,
                  (r.y + r.h / 2) / 640.0f);
    taps += point;
    rig.Press(press);
  }
  return taps;
}

struct WindowRun {
  double firstFrameSeconds = 0;
  long peakKiB = 0;
  std::string firstFrame;  // the bytes of the first frame's file
};

// The first frame a window program wrote into its folder.
std::string FirstFrame(const std::string& folder) {
  std::vector<std::string> frames;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".bmp") frames.push_back(entry.path().string());
  }
  if (frames.empty()) return {};
  std::sort(frames.begin(), frames.end());
  std::ifstream in(frames.front(), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// One run of a window program: the time to its first frame, then (after
// `frames` frames) its peak memory once it has been asked to close.
WindowRun RunWindow(const std::vector<std::string>& argv, const std::string& folder,
                    std::map<std::string, std::string> env, int frames) {
  bh::ChildProcess child({argv, folder, std::move(env), "", ""});
  WindowRun run;
  run.firstFrameSeconds = child.WaitForFrame(1, kFrameTimeout);
  child.WaitForFrame(frames, kFrameTimeout);
  const auto outcome = child.Stop();
  if (outcome.exitStatus != 0) throw std::runtime_error(argv[0] + " did not close cleanly");
  run.peakKiB = outcome.peakKiB;
  run.firstFrame = FirstFrame(folder);
  return run;
}

// Runs one, in a fresh folder with a fresh copy of the store.
WindowRun GameWindow(const std::string& lifesim, const std::string& store, const std::string& taps, int frames) {
  bh::TempFolder folder;
  const std::string copy = folder.File("lifesim.db");
  if (!store.empty()) CopyStore(store, copy);
  auto env = OffscreenEnv();
  if (!taps.empty()) env["LIFESIM_TAPS"] = taps;
  return RunWindow({lifesim, "--store", copy}, folder.path(), env, frames);
}

WindowRun MinimalWindow(const std::string& minimal) {
  bh::TempFolder folder;
  return RunWindow({minimal}, folder.path(), OffscreenEnv(), 1);
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The driver's process playing the scripted life from a file of commands.
double LifeThroughDriverProcess(const std::string& lifesim, const std::string& script) {
  bh::TempFolder folder;
  const std::string out = folder.File("answers.txt");
  bh::ChildProcess child({{lifesim, "--drive", "--store", folder.File("lifesim.db")}, folder.path(), {}, script, out});
  const auto outcome = child.Wait();
  if (outcome.exitStatus != 0) throw std::runtime_error("the driver failed on the scripted life");
  std::ifstream answers(out);
  std::string line, last;
  std::size_t lines = 0;
  while (std::getline(answers, line)) {
    ++lines;
    if (!last.empty() && last != "\"ok\"") throw std::runtime_error("the driver answered " + last);
    last = line;
  }
  if (last != std::to_string(bh::kAgeAtEnd)) throw std::runtime_error("the driver's life ended at age " + last);
  return outcome.seconds;
}

// Runs f with standard error going nowhere: the driver writes its log there.
template <typename F>
auto Quietly(F f) {
  std::fflush(stderr);
  const int saved = ::dup(2);
  const int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, 2);
  ::close(null);
  struct Restore {
    int saved;
    ~Restore() {
      std::fflush(stderr);
      ::dup2(saved, 2);
      ::close(saved);
    }
  } restore{saved};
  return f();
}

// The scripted life as a driver script, ending with the question of the age reached.
void WriteLife(const std::string& file) {
  std::ofstream s(file);
  for (const auto& c : bh::TenYearLife()) s << c << '\n';
  s << bh::kAgeQuery << '\n';
  if (!s) throw std::runtime_error("cannot write " + file);
}

int Usage() {
  std::fprintf(stderr,
               "usage: lifesim_harness [--out FILE] [--rounds N] [--life-rounds N]\n"
               "       lifesim_harness --write-life FILE   (the scripted life as driver commands)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string outFile, lifeFile;
  int rounds = 10, lifeRounds = 5;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      outFile = argv[++i];
    } else if (arg == "--write-life" && i + 1 < argc) {
      lifeFile = argv[++i];
    } else if (arg == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--life-rounds" && i + 1 < argc) {
      lifeRounds = std::max(1, std::atoi(argv[++i]));
    } else {
      return Usage();
    }
  }
  const std::string lifesim = LIFESIM_BINARY;
  const std::string minimal = MINIMAL_SDL_BINARY;

  try {
    if (!lifeFile.empty()) {
      WriteLife(lifeFile);
      return 0;
    }
    bh::TempFolder work;
    const std::string store = work.File("returning.db");
    Quietly([&] {
      MakeReturningPlayer(store);
      return 0;
    });
    const bh::Screen& busiest = bh::BusiestScreen();
    const std::string taps = TapsFor(busiest);
    const std::string busiestStore = busiest.firstRun ? "" : store;

    // One of each first, untimed: the programs and their files come into the page cache.
    GameWindow(lifesim, store, "", 1);
    MinimalWindow(minimal);

    std::vector<double> gameStart, minimalStart, gamePeak, minimalPeak;
    for (int r = 0; r < rounds; ++r) {
      const WindowRun game = GameWindow(lifesim, store, "", 1);
      const WindowRun floor = MinimalWindow(minimal);
      // The busiest screen: reached by taps before the first frame, and
      // drawn a few frames so that its text and pictures are all made.
      const WindowRun busy = GameWindow(lifesim, busiestStore, taps, 5);
      if (busy.firstFrame.empty() || busy.firstFrame == game.firstFrame) {
        throw std::runtime_error("the taps " + taps + " did not open the " + busiest.name + " screen");
      }
      gameStart.push_back(game.firstFrameSeconds);
      minimalStart.push_back(floor.firstFrameSeconds);
      gamePeak.push_back(static_cast<double>(busy.peakKiB));
      minimalPeak.push_back(static_cast<double>(floor.peakKiB));
      std::fprintf(stderr, "  window round %d: first frame %.1f ms (minimal %.1f ms), peak %ld KiB (minimal %ld KiB)\n",
                   r + 1, game.firstFrameSeconds * 1e3, floor.firstFrameSeconds * 1e3, busy.peakKiB, floor.peakKiB);
    }

    const auto& life = bh::TenYearLife();
    const std::string script = work.File("life.txt");
    WriteLife(script);
    std::vector<double> process, inProcess, handle;
    for (int r = 0; r < lifeRounds; ++r) {
      process.push_back(LifeThroughDriverProcess(lifesim, script));
      {
        bh::TempFolder f;
        const auto t = std::chrono::steady_clock::now();
        const int age = bh::PlayInProcess(life, f.File("lifesim.db"));
        inProcess.push_back(Seconds(t));
        if (age != bh::kAgeAtEnd) throw std::runtime_error("the life in this process ended at age " + std::to_string(age));
      }
      {
        bh::TempFolder f;
        const auto t = std::chrono::steady_clock::now();
        const int age = Quietly([&] { return bh::PlayThroughDriverHandle(life, f.File("lifesim.db")); });
        handle.push_back(Seconds(t));
        if (age != bh::kAgeAtEnd) throw std::runtime_error("the driver's life ended at age " + std::to_string(age));
      }
      std::fprintf(stderr, "  life round %d: driver process %.0f ms, in process %.0f ms, driver commands in process %.0f ms\n",
                   r + 1, process.back() * 1e3, inProcess.back() * 1e3, handle.back() * 1e3);
    }

    const nlohmann::json result = {
        {"rounds", rounds},
        {"busiestScreen", busiest.name},
        {"busiestTaps", taps},
        {"firstFrameMs", {{"game", Median(gameStart) * 1e3}, {"minimal", Median(minimalStart) * 1e3}}},
        {"peakKiB", {{"game", Median(gamePeak)}, {"minimal", Median(minimalPeak)}}},
        {"life",
         {{"commands", life.size()},
          {"rounds", lifeRounds},
          {"driverProcessMs", Median(process) * 1e3},
          {"inProcessMs", Median(inProcess) * 1e3},
          {"driverHandleMs", Median(handle) * 1e3}}},
    };
    if (outFile.empty()) {
      std::cout << result.dump(2) << "\n";
    } else {
      std::ofstream(outFile) << result.dump(2) << "\n";
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lifesim_harness: %s\n", e.what());
    return 1;
  }
  return 0;
}
