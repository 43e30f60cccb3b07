// The window's session, stepped as the desktop's loop and a browser's frame
// callback step it: the first step draws the window, a step of a browser's
// frame returns at once, the player closing the window ends the
// session, and what the game wrote is in its store.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/window/Window.h"
#include "platform/sqlite/sqlite_store.h"
#include "tools/source_tree.h"

namespace {

namespace fs = std::filesystem;
using window::WindowSession;

class WindowSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("lifesim-session-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Offscreen, silent, and with the font's cache in the test's own folder.
    for (const auto& [name, value] : {std::pair<const char*, std::string>{"SDL_VIDEODRIVER", "offscreen"},
                                      {"SDL_AUDIODRIVER", "dummy"},
                                      {"XDG_CACHE_HOME", (dir / "cache").string()}}) {
      const char* old = std::getenv(name);
      saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      setenv(name, value.c_str(), 1);
    }
    options.storePath = (dir / "lifesim.db").string();
    options.contentDir = source_tree::ContentDir();
    options.assetsDir = source_tree::AssetsDir();
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) {
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
    fs::remove_all(dir);
  }
  static void Close() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }

  fs::path dir;
  window::WindowOptions options;
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

TEST_F(WindowSessionTest, StepsUntilThePlayerClosesTheWindowWaitingOrNot) {
  for (const auto wait : {WindowSession::Wait::No, WindowSession::Wait::UntilChange}) {
    SCOPED_TRACE(wait == WindowSession::Wait::No ? "a browser's frames" : "the desktop's loop");
    auto session = WindowSession::Open(options);
    ASSERT_TRUE(session->Step(wait)) << "the first frame";
    if (wait == WindowSession::Wait::No) {
      for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(session->Step(wait)) << "a frame with nothing new";
    }
    Close();
    EXPECT_FALSE(session->Step(wait));
    EXPECT_FALSE(session->Step(wait)) << "a closed session stays closed";
    session.reset();
  }
  // The first run's character creation reset the life, saved at once.
  platform::SqlitePrefStore store(options.storePath);
  EXPECT_EQ(store.GetInt("Cash", -1), 5);
}

// However small the player drags it, the window keeps a size the screens read at.
TEST_F(WindowSessionTest, TheWindowCannotBeShrunkPastASensibleSize) {
  auto session = WindowSession::Open(options);
  ASSERT_TRUE(session->Step(WindowSession::Wait::No));
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 64 && !window; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  int w = 0, h = 0;
  SDL_GetWindowMinimumSize(window, &w, &h);
  EXPECT_EQ(w, window::kMinimumWindowWidth);
  EXPECT_EQ(h, window::kMinimumWindowHeight);
  SDL_SetWindowSize(window, 60, 80);
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_GE(w, window::kMinimumWindowWidth);
  EXPECT_GE(h, window::kMinimumWindowHeight);
  Close();
  EXPECT_FALSE(session->Step(WindowSession::Wait::No));
}

TEST_F(WindowSessionTest, AWindowThatCannotStartSaysWhy) {
  options.contentDir = (dir / "no-content").string();
  try {
    WindowSession::Open(options);
    FAIL() << "the window opened without its content";
  } catch (const window::WindowError& e) {
    EXPECT_NE(std::string(e.what()).find("no-content"), std::string::npos) << e.what();
  }
}

}  // namespace
