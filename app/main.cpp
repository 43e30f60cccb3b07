// lifesim: the window, or the headless driver with --drive.
#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/core/Driver.h"
#include "app/window/Screenshot.h"
#include "app/window/StartupError.h"
#include "app/window/Window.h"
#include "cli/CommandLine.h"
#include "core/ContentFile.h"
#include "platform/desktop/data_dir.h"
#include "platform/sqlite/sqlite_store.h"
#include "platform/words.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The screenshot of what the player sees, with the current screen's tab highlighted.
std::string Screenshot(app::Game& game, const app::Covering& covering, const std::string& file,
                       const std::string& assets) {
  // The window builds the log overlay only when the settings ask for it; the
  // driver always has it, so the picture leaves it out unless the window would show it.
  const auto log = game.content().settings.logOverlay ? window::LogOverlay::Shown : window::LogOverlay::Hidden;
  // The result is the error text: main takes an empty string as success and prints anything else
  // before exiting with 1.
  return window::SaveGameScreenshot(game, covering, file, assets, log);
}

// Benchmarks click the window without a display: LIFESIM_TAPS="x,y;x,y"
// (fractions of the window's width and height) is queued as finger taps,
// which the window handles, in order, before it draws its first frame.
bool QueueTaps(const char* taps) {
  // SDL's event queue has to be running before SDL_PushEvent can add to it, and this happens
  // before the window is opened.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return false;
  // Each pass reads one x,y pair and stops on the character after it. For "0.5,0.9;0.1,0.2" the
  // first pass queues (0.5, 0.9) and leaves p on the second pair. An empty string queues nothing
  // and succeeds, and a trailing semicolon is accepted.
  for (const char* p = taps; *p;) {
    char* end = nullptr;
    const float x = std::strtof(p, &end);
    if (end == p || *end != ',') return false;
    p = end + 1;
    const float y = std::strtof(p, &end);
    // strtof leaves end at p when it finds no number. It also accepts "nan", which fails every
    // comparison, so the range is tested as "not inside 0 to 1" rather than as "below 0 or above
    // 1".
    if (end == p || (*end && *end != ';') || !(x >= 0 && x <= 1 && y >= 0 && y <= 1)) return false;
    p = *end ? end + 1 : end;
    // A tap is a press followed by a release at the same point, pushed in that order.
    for (const Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
      SDL_Event ev{};
      ev.type = type;
      // SDL gives finger positions as fractions of the window, so the values go in unscaled and
      // the window's size need not be known yet.
      ev.tfinger.x = x;
      ev.tfinger.y = y;
      if (SDL_PushEvent(&ev) < 0) return false;
    }
  }
  return true;
}

constexpr const char* kNotes = R"(
Without --drive the game opens its window. With --drive it plays headless:
it reads commands on standard input, one a line, and answers each with one
line of JSON.

A player's window leaves out what only a developer can use: the advert
test buttons, the coin store (its packs cost nothing), a "More games" panel
for games the content gives no titles, and the stand-in adverts between
screens. --developer, or "developer": true in content/settings.json, shows
them. The driver shows them unless given --player, which makes it show
exactly what a player's window shows.

Saves go to $XDG_DATA_HOME/lifesim/lifesim.db, by default
~/.local/share/lifesim/lifesim.db; --store names another file.

Environment:
  LIFESIM_DATA_DIR  the folder holding the game's content/ and assets/
                    (default: beside the program in a build folder, else
                    ../share/lifesim from it)
  LIFESIM_FONT      the font family to draw text in (default DejaVu Sans)
  LIFESIM_TAPS      x,y;x,y... taps (fractions of the window) handled before
                    the first frame, for benchmarks
  LANGUAGE, LC_ALL, LC_MESSAGES, LANG
                    the window's language, until one is chosen on the
                    settings screen (English, German or Spanish)
  XDG_DATA_HOME     where saves go (an absolute path; a relative one is ignored)
  XDG_CACHE_HOME    where the font files found are remembered between starts
  HOME              the home folder (when unset, the password database's)
  SDL_VIDEODRIVER   SDL's video driver, e.g. offscreen to run without a display
)";

// The pictures and sounds the game cannot start without.
std::vector<std::string> RequiredAssets() {
  std::vector<std::string> files;
  for (const auto& name : app::ShippedPictureNames()) files.push_back("assets/" + name + ".png");
  files.push_back("assets/click.wav");
  return files;
}

// A closed terminal sends SIGHUP: the window closes as on SIGTERM, which SDL
// turns into a quit (the journal folded in, exit status 0). A hangup that
// is ignored (nohup) stays ignored.
void CloseOnHangUp() {
  struct sigaction old {};
  if (sigaction(SIGHUP, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = [](int) { kill(getpid(), SIGTERM); };
  sigemptyset(&action.sa_mask);
  sigaction(SIGHUP, &action, nullptr);
}

// The driver's commands, one a line, as its own table gives them.
std::string DriverCommands() {
  std::string notes = "\nThe driver's commands, one a line on standard input:\n";
  std::string usage = app::Driver::Usage();
  for (std::size_t start = 0; start < usage.size();) {
    const std::size_t end = usage.find('\n', start);
    notes += "  " + usage.substr(start, end - start) + "\n";
    start = end == std::string::npos ? usage.size() : end + 1;
  }
  return notes;
}

// What a player needs of --help: where the game saves, the keys, and where the rest is.
constexpr const char* kPlayerNotes = R"(
Saves go to $XDG_DATA_HOME/lifesim/lifesim.db, by default
~/.local/share/lifesim/lifesim.db; --store names another file. One game at a
time plays a save: starting the game again brings its window to the front.

Keys: Tab and Shift+Tab go from button to button, the arrow keys to the
nearest button that way, Return or Space presses it, Escape goes back.

The game speaks English, German or Spanish: the language of the desktop
(LANGUAGE, LC_ALL, LC_MESSAGES, LANG), or the one chosen in Settings.

What only a developer can use (the advert tests, the coin store, promotions
the content gives no titles) shows with lifesim --developer.

lifesim --help-all lists every option and the environment, and
lifesim --drive --help the headless driver's commands; man 6 lifesim has it all.
)";

constexpr const char* kDriverNotes = R"(
With --drive the game plays headless: it reads commands on standard input,
one a line, and answers each with one line of JSON.
)";

constexpr const char* kUsage = "[--store PATH]\n  lifesim --drive [OPTION...]";

// What the window frees at the top of the C library's heap goes back to the
// system once more than 32 KiB lies free there, not 128 KiB: on a real
// display (Xvfb, the default renderer) the settings screen's peak is about
// 0.4 MiB lower so. A setting of glibc's own, so only where glibc is; it
// also keeps glibc from raising the size above which it maps an allocation
// on its own (128 KiB), which the window's few large pictures do not mind.
// And every thread takes from the one heap: by default each helper thread
// (fonts, store, text, pictures) gets a heap of its own, and what a helper
// allocated goes back to that heap when it is freed, on whichever thread,
// where the window's thread cannot use it again: 0.25 to 0.35 MiB of the
// peak offscreen, for which the first frame comes at most half a
// millisecond later.
void GiveBackFreedMemorySooner() {
#ifdef __GLIBC__
  mallopt(M_TRIM_THRESHOLD, 32 * 1024);
  mallopt(M_ARENA_MAX, 1);
#endif
}

constexpr const char* kDriverUsage = "--drive [--store PATH] [--content DIR] [--screenshot FILE] [--player] [--language LANG]";
constexpr const char* kDeveloper = "Developer";
constexpr const char* kHeadless = "Headless";

}  // namespace

int main(int argc, char** argv) {
  cli::CommandLine line("lifesim", "A life lived one button press at a time, in a phone-shaped window.",
                        "[--store PATH] [--content DIR] [--log-overlay] [--developer]\n"
                        "  lifesim --drive [--store PATH] [--content DIR] [--screenshot FILE] [--player] [--language LANG]",
                        kNotes + DriverCommands());
  line.Add()("store", "the save file, in place of ~/.local/share/lifesim/lifesim.db", cxxopts::value<std::string>(), "PATH")(
      "drive", "play headless: commands on standard input, answers on standard output");
  line.Add(kDeveloper)("content", "play the content files of DIR instead of the installed ones",
                       cxxopts::value<std::string>(), "DIR")("log-overlay", "show the log overlay in the window")(
      "developer", "show the controls only a developer can use (the driver's default)");
  line.Add(kHeadless)("screenshot", "with --drive: draw what the player sees into FILE (PNG) at the end",
                      cxxopts::value<std::string>(), "FILE")(
      "player", "with --drive: show only what a player can use (the window's default)")(
      "language", "with --drive: play in LANG (de or es) in place of the untranslated English",
      cxxopts::value<std::string>(), "LANG");
  line.ShortHelp({kUsage, {""}, kPlayerNotes});
  line.ModeHelp("drive", {kDriverUsage, {"", kDeveloper, kHeadless}, kDriverNotes + DriverCommands()});
  if (auto exit = line.Parse(argc, argv, std::cout, std::cerr)) return *exit;
  const bool drive = line.Has("drive");
  const bool logOverlay = line.Has("log-overlay");
  const std::string store = line.Text("store"), screenshot = line.Text("screenshot");
  std::string content = line.Text("content");
  if (!drive && !screenshot.empty()) return line.Fail("--screenshot is for --drive", std::cerr);
  if (line.Has("developer") && line.Has("player")) return line.Fail("--developer and --player exclude each other", std::cerr);
  std::optional<bool> developer;
  if (line.Has("developer")) developer = true;
  if (line.Has("player")) developer = false;
  const std::string language = line.Text("language");
  if (!drive && !language.empty()) {
    return line.Fail("--language is for --drive; the window follows the settings screen or the environment", std::cerr);
  }
  // The texts follow the environment's locale, and the window writes its
  // numbers as that locale does when it plays in the locale's language.
  // The program's own numbers (the driver's, the files') are read and
  // written the same way everywhere, and characters are handled as before
  // (the window's title stays a plain string for the desktop's tools).
  // The characters' category is never taken from the environment: loaded,
  // its tables would stay in memory (about 0.13 MiB) for nothing.
  for (const int category : {LC_COLLATE, LC_MONETARY, LC_NUMERIC, LC_TIME, LC_MESSAGES}) {
    std::setlocale(category, "");
  }
  if (!drive) {
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    platform::words::NoteLocale(numeric ? numeric : "", std::localeconv()->thousands_sep);
  }
  std::setlocale(LC_NUMERIC, "C");

  std::string assets, locale;
  try {
    const platform::DataDir data = platform::FindDataDir(platform::ProgramDir());
    std::vector<std::string> required = RequiredAssets();
    if (content.empty()) {
      content = data.content().string();
      for (const auto& file : core::Content::FileNames()) required.push_back("content/" + file);
    }
    platform::CheckDataDir(data, required);
    assets = data.assets().string();
    locale = data.locale().string();
  } catch (const platform::DataDirError& e) {
    // The window's start-up errors are also shown in a box; the driver's only said.
    if (!drive) return window::SayCannotStart(e.what(), 1);
    std::fprintf(stderr, "lifesim: %s\n", e.what());
    return 1;
  }

  if (!drive) {
    if (const char* taps = std::getenv("LIFESIM_TAPS"); taps && !QueueTaps(taps)) {
      std::fprintf(stderr, "lifesim: LIFESIM_TAPS must be x,y;x,y... with fractions from 0 to 1\n");
      return 2;
    }
    CloseOnHangUp();
    GiveBackFreedMemorySooner();
    return window::RunWindow({store, content, assets, locale, logOverlay, developer, {}, {}});
  }
  if (!language.empty() && !platform::words::Use(language, locale)) {
    std::fprintf(stderr, "lifesim: --language %s: the game has no catalogue of that language in %s (it has en, de, es)\n",
                 language.c_str(), locale.c_str());
    return 2;
  }
  try {
    auto shoot = [&assets](app::Game& game, const app::Covering& covering, const std::string& file) {
      return Screenshot(game, covering, file, assets);
    };
    app::Driver::Options options{store, content, shoot, window::kDefaultScale};
    options.controls = developer.value_or(true) ? app::Controls::Developer : app::Controls::Player;
    app::Driver driver(options);
    driver.Run(std::cin, std::cout);
    if (!screenshot.empty()) {
      std::string error = shoot(driver.game(), driver.covering(), screenshot);
      if (!error.empty()) {
        std::fprintf(stderr, "lifesim: %s\n", error.c_str());
        return 1;
      }
    }
  } catch (const platform::StoreError& e) {
    std::fprintf(stderr, "lifesim: %s\n", e.what());
    return 1;
  } catch (const core::ContentError& e) {
    std::fprintf(stderr, "lifesim: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lifesim: cannot start: %s\n", e.what());
    return 1;
  }
  return 0;
}
