// The real window, played with a real pointer: under a virtual X server
// (Xvfb), xdotool clicks at the rectangles the driver's `rect` reports,
// creates a character and works office job 1, and the cash the window saved
// is the cash the driver reaches by the same presses. Runs only where Xvfb
// and xdotool are installed (the test packages have them).
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <utility>
#include <cstdio>
#include <random>
#include <optional>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/core/Driver.h"
#include "app/window/View.h"
#include "app/window/Window.h"
#include "platform/sqlite/sqlite_store.h"
#include "tools/source_tree.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(30);

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// Starts a program with extra environment entries (replacing those of the
// same name); its standard output goes to `out` when given. Descriptors not
// marked close-on-exec stay open in it. Returns its process id, or -1.
pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& env, int out = -1) {
  std::vector<std::string> entries = env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string key = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const std::string& mine : env) replaced = replaced || mine.rfind(key, 0) == 0;
    if (!replaced) entries.push_back(entry);
  }
  std::vector<char*> argv, envp;
  std::vector<std::string> a = args;
  for (auto& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (auto& s : entries) envp.push_back(s.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, 1);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

// Runs a program to its end; its standard output, or nothing when it failed.
std::optional<std::string> RunToEnd(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t pid = Start(args, env, fds[1]);
  close(fds[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

// Reads a line from a descriptor, waiting at most kPatience.
std::optional<std::string> ReadLine(int fd) {
  std::string line;
  const auto until = Clock::now() + kPatience;
  while (Clock::now() < until) {
    pollfd p{fd, POLLIN, 0};
    const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count());
    if (poll(&p, 1, std::max(1, left)) <= 0) break;
    char c = 0;
    const ssize_t n = read(fd, &c, 1);
    if (n <= 0) return line.empty() ? std::nullopt : std::optional(line);
    if (c == '\n') return line;
    line += c;
  }
  return std::nullopt;
}

class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb and xdotool are not installed";
    char pattern[] = "/tmp/lifesim-window-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    // The server picks a free display itself and says which on a pipe.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    xvfb = Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1200x1400x24", "-nolisten", "tcp"}, {});
    close(fds[1]);
    ASSERT_GT(xvfb, 0);
    const auto number = ReadLine(fds[0]);
    close(fds[0]);
    ASSERT_TRUE(number) << "Xvfb did not start";
    display = ":" + *number;
  }
  void TearDown() override {
    for (pid_t* pid : {&game, &xvfb}) {
      if (*pid <= 0) continue;
      kill(*pid, SIGTERM);
      waitpid(*pid, nullptr, 0);
      *pid = -1;
    }
    if (!dir.empty()) fs::remove_all(dir);
  }

  std::vector<std::string> Env() const { return {"DISPLAY=" + display}; }
  // The game's window, once its first frame is drawn (it is shown then); empty when it never came.
  std::string WaitForWindow() {
    for (const auto until = Clock::now() + kPatience; Clock::now() < until;) {
      if (auto found = Xdotool({"search", "--onlyvisible", "--name", "^lifesim$"}); found && !found->empty()) {
        return found->substr(0, found->find('\n'));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
  }
  // Where in the window (in its pixels) the middle of a target lies, from
  // the driver's `rect`, which is in pixels of the default window.
  std::optional<std::pair<int, int>> PixelsOf(app::Driver& driver, const std::string& window, const std::string& target) {
    const auto geometry = Xdotool({"getwindowgeometry", "--shell", window});
    const auto r = nlohmann::json::parse(driver.Handle("rect " + target));
    if (!geometry || !r.is_array()) return std::nullopt;
    int width = 0, height = 0;
    std::stringstream lines(*geometry);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("WIDTH=", 0) == 0) width = std::stoi(line.substr(6));
      if (line.rfind("HEIGHT=", 0) == 0) height = std::stoi(line.substr(7));
    }
    const float k = window::kDefaultScale;
    const auto p = window::View(width, height).ToPixels({(r[0].get<float>() + r[2].get<float>() / 2) / k,
                                                         (r[1].get<float>() + r[3].get<float>() / 2) / k, 0, 0});
    return std::make_pair(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  std::optional<std::string> Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    return RunToEnd(args, Env());
  }

  std::string dir, display;
  pid_t xvfb = -1, game = -1;
};

TEST_F(RealWindow, ARealPointerCreatesACharacterAndWorksAJob) {
  // A stand-in for xdg-open tells the test when the game has handled the last click.
  const std::string opened = dir + "/opened";
  ASSERT_EQ(mkfifo(opened.c_str(), 0600), 0);
  fs::create_directories(dir + "/bin");
  std::ofstream(dir + "/bin/xdg-open") << "#!/bin/sh\necho \"$1\" > '" << opened << "'\n";
  fs::permissions(dir + "/bin/xdg-open", fs::perms::owner_all);
  const std::string path = dir + "/bin:" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "");

  const std::string store = dir + "/window.db";
  std::vector<std::string> gameEnv = Env();
  // Under a sanitizer build the desktop's libraries (D-Bus, Xlib) keep memory
  // to the end, which the leak check would count as the game's failure.
  for (const char* e : {"SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"}) {
    gameEnv.emplace_back(e);
  }
  gameEnv.push_back("PATH=" + path);
  game = Start({LIFESIM_GAME_BINARY, "--store", store}, gameEnv);
  ASSERT_GT(game, 0);

  // The window is shown once its first frame is drawn.
  const std::string window = WaitForWindow();
  ASSERT_FALSE(window.empty()) << "the window never appeared";

  // The driver plays the same presses on a store of its own and says where
  // each button is; as a player's driver, it lays the screens out as the window does.
  app::Driver::Options options{dir + "/driver.db", source_tree::ContentDir(), nullptr, window::kDefaultScale};
  options.controls = app::Controls::Player;
  app::Driver driver(options);
  auto clickAt = [&](const std::string& target) {
    const auto p = PixelsOf(driver, window, target);
    ASSERT_TRUE(p) << target;
    ASSERT_TRUE(Xdotool({"mousemove", "--window", window, std::to_string(p->first), std::to_string(p->second),
                         "click", "1"}))
        << target;
  };
  auto press = [&](const std::string& button) {
    clickAt(button);
    ASSERT_EQ(driver.Handle("press " + button), "\"ok\"") << button;
  };

  clickAt("nameText");
  ASSERT_TRUE(Xdotool({"type", "Alex"}));
  ASSERT_EQ(driver.Handle("type nameText Alex"), "\"ok\"");
  press("GameManager.OnClickChooseAvatar 2");
  press("GameManager.OnClickProceed");
  while (driver.Handle("visible tutorialPanel") == "true") press("Tutorial.OnClick");
  press("GameManager.OnClickJobs");
  press("JobsPanelScript.OnClickJobs");
  press("JobsPanelScript.OnClickJob1");
  press("JobsPanelScript.OnClickBack officeJobsPanel");
  press("GameManager.OnClickSettings");
  press("SettingsPanelScript.OnClickRate");

  // The window handles its clicks in order: once the last has opened its
  // address, every click before it is done.
  const int fifo = open(opened.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fifo, 0);
  const auto address = ReadLine(fifo);
  close(fifo);
  ASSERT_TRUE(address) << "the last click never reached the game";
  EXPECT_EQ(*address, "https://play.google.com/store/apps/details?id=org.lifesim.game");
  EXPECT_EQ(driver.Handle("opened"), "[\"https://play.google.com/store/apps/details?id=org.lifesim.game\"]");

  kill(game, SIGTERM);  // closed as a window is closed: SDL turns it into a quit
  int status = 0;
  ASSERT_EQ(waitpid(game, &status, 0), game);
  game = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  const int expected = nlohmann::json::parse(driver.Handle("get GameManager.dataNew.cash")).get<int>();
  EXPECT_NE(expected, 5);  // the job paid
  platform::SqlitePrefStore saved(store);
  EXPECT_EQ(saved.GetInt("Cash", -1), expected);
  EXPECT_EQ(saved.GetString("Name", ""), "Alex");
}

// A window mapped while its renderer is made is unmapped and mapped again
// (SDL makes it anew), and a click in that moment is lost. The window is
// made hidden and shown once its first frame is drawn: the X server sees it
// mapped once, and never unmapped while the game runs.
TEST_F(RealWindow, TheWindowIsMappedOnceWhenItsFirstFrameIsDrawn) {
  if (!OnPath("xev")) GTEST_SKIP() << "xev (x11-utils) is not installed";
  // xev reports every window the root gets, mapped or unmapped.
  const std::string events = dir + "/events.txt";
  const int out = open(events.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(out, 0);
  const pid_t xev = Start({"xev", "-root", "-event", "substructure"}, Env(), out);
  close(out);
  ASSERT_GT(xev, 0);
  auto stopXev = [&] {
    kill(xev, SIGTERM);
    waitpid(xev, nullptr, 0);
  };
  // xev has its root window chosen once it answers a query of the server.
  ASSERT_TRUE(Xdotool({"getmouselocation"}));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  std::vector<std::string> gameEnv = Env();
  for (const char* e : {"SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"}) {
    gameEnv.emplace_back(e);
  }
  game = Start({LIFESIM_GAME_BINARY, "--store", dir + "/window.db"}, gameEnv);
  ASSERT_GT(game, 0);
  bool shown = false;
  for (const auto until = Clock::now() + kPatience; !shown && Clock::now() < until;) {
    const auto found = Xdotool({"search", "--onlyvisible", "--name", "^lifesim$"});
    shown = found && !found->empty();
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // A window made anew would be mapped again within moments of the first.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  stopXev();
  ASSERT_TRUE(shown) << "the window never appeared";

  std::ifstream in(events);
  int maps = 0, unmaps = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("MapNotify event", 0) == 0) ++maps;
    if (line.rfind("UnmapNotify event", 0) == 0) ++unmaps;
  }
  EXPECT_EQ(maps, 1);
  EXPECT_EQ(unmaps, 0);
}

// A power cut while the window is played with real timing. A file layer
// preloaded into the game keeps what each file of the store's folder held at
// its last sync and, at a random moment, puts every one back so and ends the
// game at once, as the disk would be found after the cut. The store opens
// whole every time with the character in it, and what was lost is only the
// last moments of play: the longest stretch between a write that was lost and
// the cut is printed and recorded with the test.
TEST_F(RealWindow, APowerCutWhilePlayingLosesOnlyTheLastMoments) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the layer is preloaded into the game, ahead of where a sanitizer's runtime must be";
#endif
  const std::string saves = dir + "/saves", store = saves + "/window.db";
  fs::create_directories(saves);
  // The driver makes the character on the window's store, and plays the same
  // presses on a store of its own to say where each button is.
  app::Driver::Options made{store, source_tree::ContentDir(), nullptr, window::kDefaultScale};
  app::Driver::Options options{dir + "/driver.db", source_tree::ContentDir(), nullptr, window::kDefaultScale};
  options.controls = app::Controls::Player;
  app::Driver driver(options);
  {
    app::Driver maker(made);
    for (app::Driver* d : {&maker, &driver}) {
      for (const char* line : {"press GameManager.OnClickChooseAvatar 2", "type nameText Alex",
                               "press GameManager.OnClickProceed"}) {
        ASSERT_EQ(d->Handle(line), "\"ok\"") << line;
      }
      while (d->Handle("visible tutorialPanel") == "true") ASSERT_EQ(d->Handle("press Tutorial.OnClick"), "\"ok\"");
    }
  }
  ASSERT_EQ(driver.Handle("press GameManager.OnClickSettings"), "\"ok\"");

  std::mt19937 random(29);
  double longest = 0;
  int cutsThatLostSome = 0;
  constexpr int kTrials = 4;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const int cutAfterMs = 1500 + static_cast<int>(random() % 2500);
    const std::string report = dir + "/cut" + std::to_string(trial), fifo = report + ".when";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::vector<std::string> env = Env();
    for (const std::string& e :
         {std::string("SDL_VIDEODRIVER=x11"), std::string("SDL_AUDIODRIVER=dummy"),
          std::string("LD_PRELOAD=") + LIFESIM_POWER_CUT_LAYER, "LIFESIM_POWER_CUT_DIR=" + saves,
          "LIFESIM_POWER_CUT_FIFO=" + fifo, "LIFESIM_POWER_CUT_REPORT=" + report}) {
      env.push_back(e);
    }
    game = Start({LIFESIM_GAME_BINARY, "--store", store}, env);
    ASSERT_GT(game, 0);
    const std::string window = WaitForWindow();
    ASSERT_FALSE(window.empty()) << "the window never appeared";
    // The cut is timed from now, when the game plays.
    const int when = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(when, 0) << "the layer is not waiting in the game";
    const std::string ms = std::to_string(cutAfterMs) + "\n";
    ASSERT_EQ(write(when, ms.data(), ms.size()), static_cast<ssize_t>(ms.size()));
    close(when);
    // Settings, then the sound switch again and again at a player's pace,
    // until well past the cut (clicks after it land on no window).
    std::vector<std::string> clicks = {"mousemove", "--window", window};
    const auto settings = PixelsOf(driver, window, "GameManager.OnClickSettings");
    const auto sound = PixelsOf(driver, window, "SettingsPanelScript.OnClickSound");
    ASSERT_TRUE(settings && sound);
    clicks.insert(clicks.end(), {std::to_string(settings->first), std::to_string(settings->second), "click", "1",
                                 "sleep", "0.3", "mousemove", "--window", window, std::to_string(sound->first),
                                 std::to_string(sound->second)});
    for (double played = 0; played < (cutAfterMs + 1500) / 1000.0;) {
      const double pause = 0.05 + static_cast<double>(random() % 600) / 1000.0;
      clicks.insert(clicks.end(), {"click", "1", "sleep", std::to_string(pause)});
      played += pause;
    }
    Xdotool(clicks);
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    game = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game ended otherwise than by the cut";
    std::ifstream said(report);
    double lost = -1;
    int syncs = -1;
    said >> lost >> syncs;
    ASSERT_GE(lost, 0) << "the power was never cut";
    EXPECT_GT(syncs, 0) << "the game never synced while it played";
    longest = std::max(longest, lost);
    cutsThatLostSome += lost > 0;
    try {
      platform::SqlitePrefStore saved(store);
      EXPECT_EQ(saved.GetString("Name", ""), "Alex");
      const int sound = saved.GetInt("Sound", -1);
      EXPECT_TRUE(sound == 0 || sound == 1) << sound;
    } catch (const platform::StoreError& e) {
      ADD_FAILURE() << "the store did not open after the cut: " << e.what();
    }
  }
  std::printf("power cuts while playing: the longest stretch of play lost was %.3f s (%d of %d cuts lost some)\n",
              longest, cutsThatLostSome, kTrials);
  RecordProperty("longest_loss_ms", static_cast<int>(longest * 1000));
  // A second between syncs, the moment of play in which the next idle moment
  // came, and room for a machine busy with other work.
  EXPECT_LE(longest, 2.5);
  EXPECT_GT(cutsThatLostSome, 0) << "no cut came between a write and its sync: the test proved little";
}

}  // namespace
