// lifesim_harness: measures what only whole processes show, running the
// programs in turn (A, B, A, B, ...) so that a busy machine slows both alike:
//  - process start to the first frame presented (stamped as it is presented,
//    PresentStamp.cpp), offscreen, for the game's window, for a minimal SDL
//    program and for a text floor (the minimal program with the game's font
//    found and thirty lines of text drawn): with the game's font cache
//    warm and empty (the first start), and on one and two processors;
//  - the peak resident memory (VmHWM) of the window on every screen, and of
//    the minimal program;
//  - the processor time and the wake-ups of an idle window on the main
//    screen in ten seconds, beside the minimal program's;
//  - the same on a real X display (RealDisplay.h), and the time from a
//    click to the next frame there;
//  - a scripted ten-year life through the driver's process, beside the same
//    commands called in this process.
// Writes the medians and spreads as JSON for lifesim_bench's table.
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/Driver.h"
#include "cli/CommandLine.h"
#include "platform/prefstore.h"
#include "platform/sqlite/sqlite_store.h"
#include "tools/bench_harness/ChildProcess.h"
#include "tools/bench_harness/GameRig.h"
#include "tools/bench_harness/LifeScript.h"
#include "tools/bench_harness/RealDisplay.h"
#include "tools/bench_harness/Screens.h"
#include "tools/bench_harness/Stats.h"
#include "tools/bench_harness/TempFolder.h"
#include "tools/bench_harness/WindowProgram.h"
#include "tools/source_tree.h"

namespace bh = benchharness;

namespace {

using bh::Median;

constexpr double kIdleSeconds = 10;     // how long the idle window is watched
constexpr int kMemoryRounds = 3;        // runs of each screen for its peak memory
constexpr int kLongHistory = 100000;    // entries in the long history's store

// A store with a character made and the tutorial read: the window opens on
// the main screen, as it does for a returning player.
void MakeReturningPlayer(const std::string& path) {
  app::Driver::Options options;
  options.storePath = path;
  options.contentDir = source_tree::ContentDir();
  app::Driver driver(options);
  for (const char* c : {"type nameText Alex", "press GameManager.OnClickChooseAvatar 2", "press GameManager.OnClickProceed"}) {
    if (driver.Handle(c) != "\"ok\"") throw std::runtime_error(std::string("cannot make the store: ") + c);
  }
  while (driver.Handle("visible tutorialPanel") == "true") driver.Handle("press Tutorial.OnClick");
}

// A returning player's store with a history of `entries` entries, far
// longer than any life played.
void MakeLongHistory(const std::string& path, int entries) {
  MakeReturningPlayer(path);
  platform::SqlitePrefStore store(path);
  for (int n = 0; n < entries; ++n) {
    store.AppendHistory({n / 40 + 1, 18 + n % 40, n % 365, "purchase", "Bought entry " + std::to_string(n)});
  }
  if (!store.Commit().ok) throw std::runtime_error("cannot write the history into " + path);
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

// The bytes of the first frame the program presents.
std::string FirstFrameOf(const bh::WindowProgram& program) {
  bh::WindowProgram::Run run;
  run.frames = true;
  run.stamps = false;
  auto child = program.Start(run);
  child->WaitForFrame(1, bh::kFrameTimeout);
  bh::StopCleanly(*child, program.name());
  return FirstFrame(program.folder());
}

// The last one or two of the processors this process may run on.
std::vector<int> LastProcessors(int n) {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> all;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    for (int c = 0; c < CPU_SETSIZE; ++c) {
      if (CPU_ISSET(c, &set)) all.push_back(c);
    }
  }
  if (static_cast<int>(all.size()) < n) return {};
  return {all.end() - n, all.end()};
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The driver's process playing the scripted life from a file of commands.
double LifeThroughDriverProcess(const std::string& lifesim, const std::string& script) {
  bh::TempFolder folder;
  const std::string out = folder.File("answers.txt");
  bh::ChildProcess child({{lifesim, "--drive", "--store", folder.File("lifesim.db")}, folder.path(), {}, script, out, {}, ""});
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

}  // namespace

int main(int argc, char** argv) {
  cli::CommandLine line("lifesim_harness",
                        "Measures the game's start-up, memory and driver as whole processes, run in turn.",
                        "[--out FILE] [--rounds N] [--life-rounds N] [--beside PROGRAM]\n"
                        "  lifesim_harness --write-life FILE");
  line.Add()("out", "write the medians as JSON to FILE", cxxopts::value<std::string>(), "FILE")(
      "rounds", "rounds of the window runs, 1 to 1000 (default 10)", cxxopts::value<std::string>(), "N")(
      "life-rounds", "rounds of the scripted life, 1 to 1000 (default 5)", cxxopts::value<std::string>(), "N")(
      "write-life", "only write the scripted life as driver commands to FILE", cxxopts::value<std::string>(), "FILE")(
      "beside", "also run another build of the game in the start-up and memory rounds, in turn with this one (\"beside\" in the results)",
      cxxopts::value<std::string>(), "PROGRAM");
  if (auto exit = line.Parse(argc, argv, std::cout, std::cerr)) return *exit;
  const std::string outFile = line.Text("out"), lifeFile = line.Text("write-life");
  const auto roundsGiven = line.Int("rounds", 1, 1000, 10, std::cerr);
  if (!roundsGiven) return 2;
  const auto lifeRoundsGiven = line.Int("life-rounds", 1, 1000, 5, std::cerr);
  if (!lifeRoundsGiven) return 2;
  const int rounds = *roundsGiven, lifeRounds = *lifeRoundsGiven;
  const std::string lifesim = LIFESIM_BINARY;
  const std::string minimal = MINIMAL_SDL_BINARY;
  const std::string textFloor = TEXT_FLOOR_BINARY;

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

    const std::string cache = work.File("cache");
    const bh::WindowProgram game(lifesim, store, "", cache, ""), bare(minimal, cache, ""), text(textFloor, cache, "");
    bh::NamedPrograms starts = {{"game", &game}, {"minimal", &bare}, {"text", &text}};
    // Another build, for a change measured before and after in the same rounds.
    // Made absolute: every program runs in a folder of its own.
    const std::string besideProgram =
        line.Text("beside").empty() ? "" : std::filesystem::absolute(line.Text("beside")).string();
    std::unique_ptr<bh::WindowProgram> beside;
    if (!besideProgram.empty()) {
      beside = std::make_unique<bh::WindowProgram>(besideProgram, store, "", cache, "");
      starts.push_back({"beside", beside.get()});
    }
    // One of each first, untimed: the programs and their files come into
    // the page cache, and the game's font cache is filled.
    for (const auto& [name, program] : starts) bh::FirstFrameSeconds(*program, {});

    nlohmann::json result;
    result["rounds"] = rounds;
    result["firstFrameMs"] = bh::FirstFrameRounds(starts, {}, rounds, "start-up");
    bh::WindowProgram::Run cold;
    cold.emptyCache = true;
    result["coldFirstFrameMs"] = bh::FirstFrameRounds(starts, cold, rounds, "the first start (empty caches)");
    nlohmann::json processors = nlohmann::json::object();
    for (const int n : {1, 2}) {
      bh::WindowProgram::Run pinned;
      pinned.processors = LastProcessors(n);
      if (pinned.processors.empty()) continue;
      std::string list;
      for (const int c : pinned.processors) list += (list.empty() ? "" : ",") + std::to_string(c);
      processors[std::to_string(n)] = bh::FirstFrameRounds(starts, pinned, rounds, "start-up on processors " + list);
      processors[std::to_string(n)]["processors"] = list;
    }
    result["processorsFirstFrameMs"] = processors;

    // Every screen, reached by taps before the first frame. The taps are
    // checked once: each screen's first frame differs from the main screen's.
    const std::string mainFrame = FirstFrameOf(game);
    nlohmann::json screens = nlohmann::json::object(), besideScreens = nlohmann::json::object();
    std::vector<double> floorPeaks;
    std::string highest;
    double highestKiB = 0, besideHighestKiB = 0;
    for (const bh::Screen& screen : bh::PlayerScreens()) {
      const std::string taps = TapsFor(screen);
      const std::string screenStore = screen.firstRun ? "" : store;
      const bh::WindowProgram program(lifesim, screenStore, taps, cache, "");
      if (screen.name != "main" && FirstFrameOf(program) == mainFrame) {
        throw std::runtime_error("the taps " + taps + " did not open the " + screen.name + " screen");
      }
      std::unique_ptr<bh::WindowProgram> other;
      if (beside) other = std::make_unique<bh::WindowProgram>(besideProgram, screenStore, taps, cache, "");
      std::vector<double> peaks, otherPeaks;
      for (int r = 0; r < kMemoryRounds; ++r) {
        peaks.push_back(static_cast<double>(bh::PeakKiB(program)));
        if (other) otherPeaks.push_back(static_cast<double>(bh::PeakKiB(*other)));
        floorPeaks.push_back(static_cast<double>(bh::PeakKiB(bare)));
      }
      screens[screen.name] = Median(peaks);
      if (Median(peaks) > highestKiB) highestKiB = Median(peaks), highest = screen.name;
      std::fprintf(stderr, "  peak memory on %s: %.0f KiB\n", screen.name.c_str(), Median(peaks));
      if (other) {
        besideScreens[screen.name] = Median(otherPeaks);
        besideHighestKiB = std::max(besideHighestKiB, Median(otherPeaks));
        std::fprintf(stderr, "  peak memory on %s, beside: %.0f KiB\n", screen.name.c_str(), Median(otherPeaks));
      }
    }
    std::fprintf(stderr, "  peak memory of the minimal program: %.0f KiB\n", Median(floorPeaks));
    result["peakKiB"] = {{"game", highestKiB}, {"highest", highest}, {"minimal", Median(floorPeaks)}, {"screens", screens}};
    if (beside) result["peakKiB"]["beside"] = {{"highest", besideHighestKiB}, {"screens", besideScreens}};

    // A long history: the first frame and the peak memory of the main screen.
    const std::string longStore = work.File("history.db");
    Quietly([&] {
      MakeLongHistory(longStore, kLongHistory);
      return 0;
    });
    const bh::WindowProgram longGame(lifesim, longStore, "", cache, "");
    bh::FirstFrameSeconds(longGame, {});
    nlohmann::json history = {{"entries", kLongHistory}};
    history["firstFrameMs"] =
        bh::FirstFrameRounds({{"game", &game}, {"long", &longGame}, {"text", &text}}, {}, rounds, "a long history");
    std::unique_ptr<bh::WindowProgram> longBeside;
    if (beside) longBeside = std::make_unique<bh::WindowProgram>(besideProgram, longStore, "", cache, "");
    std::vector<double> longPeaks, shortPeaks, barePeaks, besidePeaks;
    for (int r = 0; r < kMemoryRounds; ++r) {
      longPeaks.push_back(static_cast<double>(bh::PeakKiB(longGame)));
      if (longBeside) besidePeaks.push_back(static_cast<double>(bh::PeakKiB(*longBeside)));
      shortPeaks.push_back(static_cast<double>(bh::PeakKiB(game)));
      barePeaks.push_back(static_cast<double>(bh::PeakKiB(bare)));
    }
    history["peakKiB"] = {{"long", Median(longPeaks)}, {"game", Median(shortPeaks)}, {"minimal", Median(barePeaks)}};
    std::fprintf(stderr, "  peak memory with a long history: %.0f KiB (without %.0f KiB, minimal %.0f KiB)\n",
                 Median(longPeaks), Median(shortPeaks), Median(barePeaks));
    if (longBeside) {
      history["peakKiB"]["besideLong"] = Median(besidePeaks);
      std::fprintf(stderr, "  peak memory with a long history, beside: %.0f KiB\n", Median(besidePeaks));
    }
    result["longHistory"] = history;

    // Idle: the main screen and the minimal program side by side.
    result["idle"] = bh::IdleSideBySide({{"game", &game}, {"minimal", &bare}}, kIdleSeconds);

    result["realDisplay"] = bh::MeasureRealDisplay({lifesim, minimal, textFloor, store, cache}, rounds, kIdleSeconds);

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

    result["life"] = {{"commands", life.size()},
                      {"rounds", lifeRounds},
                      {"driverProcessMs", Median(process) * 1e3},
                      {"inProcessMs", Median(inProcess) * 1e3},
                      {"driverHandleMs", Median(handle) * 1e3}};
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
