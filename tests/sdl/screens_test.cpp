// Every screen and sub-panel, reached through the headless driver as a
// player would and drawn as the window draws it: each on the screen, each
// text fitting its box, each picture its own; and the info box that comes
// with its message and goes.
#include <SDL.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/sdl/png.h"
#include "app/core/Driver.h"
#include "app/window/Offscreen.h"
#include "app/window/Screenshot.h"
#include "app/window/TextCheck.h"
#include "app/window/Window.h"
#include "tests/sdl/screen_walk.h"
#include "tools/source_tree.h"

namespace {

namespace fs = std::filesystem;

// What the game's own `screenshot` command draws.
std::string Shoot(app::Game& game, const app::Covering& covering, const std::string& file) {
  return window::SaveGameScreenshot(game, covering, file, source_tree::AssetsDir(), window::LogOverlay::Hidden);
}

std::vector<Uint8> PixelsOf(const fs::path& file, int& w, int& h) {
  std::string error;
  SDL_Surface* rgba = platform::sdl::LoadPng(file.string(), error);
  if (!rgba) return {};
  w = rgba->w;
  h = rgba->h;
  std::vector<Uint8> out;
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    out.insert(out.end(), row, row + rgba->w * 4);
  }
  SDL_FreeSurface(rgba);
  return out;
}

class Screens : protected sdltest::InLanguage, public ::testing::Test {
 protected:
  explicit Screens(const std::string& language = "en")
      : InLanguage(language), dir(fs::temp_directory_path() / ("lifesim_screens_" + std::to_string(::getpid()))) {
    fs::create_directories(dir);
    driver = std::make_unique<app::Driver>(
        app::Driver::Options{(dir / "store.db").string(), source_tree::ContentDir(), Shoot, window::kDefaultScale});
  }
  ~Screens() override {
    driver.reset();
    fs::remove_all(dir);
  }

  std::string Do(const std::string& line) { return driver->Handle(line); }

  // Every problem of the screen shown now: an element off the screen, a text too big for its box.
  std::vector<std::string> Problems() {
    std::vector<std::string> out;
    const auto& ui = driver->game().ui();
    for (const auto* e : ui.All()) {
      const auto r = e->rect();
      if (e->visible() && !(r.x >= 0 && r.y >= 0 && r.x + r.w <= 360.01f && r.y + r.h <= 640.01f)) {
        out.push_back(e->name() + " lies outside the screen");
      }
    }
    for (const auto& o : window::FindTextOverflows(ui, offscreen.fonts(), view)) {
      out.push_back(o.element + " " + o.problem + " \"" + o.text + "\"");
    }
    return out;
  }

  // Plays the screens' script, checking each screen before its picture is
  // taken; the pictures taken, in order.
  std::vector<fs::path> WalkEveryScreen();

  fs::path dir;
  std::unique_ptr<app::Driver> driver;
  window::Offscreen offscreen{1, 1, source_tree::AssetsDir()};
  window::View view{window::kDefaultWindowWidth, window::kDefaultWindowHeight};
};

std::vector<fs::path> Screens::WalkEveryScreen() {
  std::vector<fs::path> pictures;
  std::ifstream script(fs::path(LIFESIM_SOURCE_DIR) / "docs" / "screens" / "screens.drive");
  EXPECT_TRUE(script) << "docs/screens/screens.drive is missing";
  const std::string prefix = "screenshot docs/screens/";
  std::string line;
  while (std::getline(script, line)) {
    if (line.rfind(prefix, 0) == 0) {
      const fs::path file = dir / line.substr(prefix.size());
      for (const auto& problem : Problems()) ADD_FAILURE() << file.filename() << ": " << problem;
      EXPECT_EQ(Do("screenshot " + file.string()), "\"ok\"") << line;
      pictures.push_back(file);
      continue;
    }
    const std::string answer = Do(line);
    EXPECT_EQ(answer.find("\"error\""), std::string::npos) << line << " answered " << answer;
  }
  EXPECT_GE(pictures.size(), 20u);
  // The window's own overlays fit their texts too: the adverts, the banner,
  // the share chooser and the notice of an address not opened.
  const platform::Share share{"lifesim", "https://play.google.com/store/apps/details?id=org.lifesim.game",
                              platform::words::Tr("Share Via"), "text/plain"};
  for (const auto& [name, state] : sdltest::ChromeStates(share)) {
    window::Chrome chrome = sdltest::IdleChrome();
    chrome.Update(state);
    const window::View chromeView = chrome.ViewFor(window::kDefaultWindowWidth, window::kDefaultWindowHeight);
    for (const auto& o : window::FindTextOverflows(chrome.ui(), offscreen.fonts(), chromeView)) {
      ADD_FAILURE() << name << ": " << o.element << " " << o.problem << " \"" << o.text << "\"";
    }
  }
  return pictures;
}

TEST_F(Screens, EveryScreenLiesOnTheScreenFitsItsTextsAndLooksItsOwn) {
  const std::vector<fs::path> pictures = WalkEveryScreen();
  ASSERT_GE(pictures.size(), 20u);

  std::vector<std::vector<Uint8>> pixels;
  for (const auto& file : pictures) {
    int w = 0, h = 0;
    pixels.push_back(PixelsOf(file, w, h));
    EXPECT_EQ(w, window::kDefaultWindowWidth) << file.filename();
    EXPECT_EQ(h, window::kDefaultWindowHeight) << file.filename();
  }
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    for (std::size_t j = i + 1; j < pixels.size(); ++j) {
      EXPECT_NE(pixels[i], pixels[j]) << pictures[i].filename() << " looks like " << pictures[j].filename();
    }
  }
}

// Each language the game ships fits its texts on every screen as English does.
class ScreensIn : public Screens, public ::testing::WithParamInterface<const char*> {
 protected:
  ScreensIn() : Screens(GetParam()) {}
};

TEST_P(ScreensIn, EveryScreenLiesOnTheScreenAndFitsItsTexts) { EXPECT_GE(WalkEveryScreen().size(), 20u); }

INSTANTIATE_TEST_SUITE_P(Languages, ScreensIn, ::testing::Values("de", "es", "pseudo"));

TEST_F(Screens, TheInfoBoxComesWithItsMessageAndGoes) {
  for (const char* line : {"type nameText Alex", "press GameManager.OnClickChooseAvatar 1", "press GameManager.OnClickProceed",
                           "press Tutorial.OnClick", "press Tutorial.OnClick", "press Tutorial.OnClick",
                           "press GameManager.OnClickJobs", "press JobsPanelScript.OnClickJobs"}) {
    ASSERT_EQ(Do(line), "\"ok\"") << line;
  }
  ASSERT_EQ(Do("screenshot " + (dir / "before.png").string()), "\"ok\"");
  ASSERT_EQ(Do("press JobsPanelScript.OnClickJob12"), "\"ok\"");  // refused: its requirements show
  ASSERT_EQ(Do("visible infoPanel"), "true");
  const std::string message = Do("text infoPanelText");
  EXPECT_GT(message.size(), 2u);
  EXPECT_TRUE(Problems().empty());
  ASSERT_EQ(Do("screenshot " + (dir / "with.png").string()), "\"ok\"");
  ASSERT_EQ(Do("wait 3"), "\"ok\"");
  ASSERT_EQ(Do("visible infoPanel"), "false");
  ASSERT_EQ(Do("screenshot " + (dir / "after.png").string()), "\"ok\"");

  int w = 0, h = 0;
  const auto before = PixelsOf(dir / "before.png", w, h);
  const auto with = PixelsOf(dir / "with.png", w, h);
  const auto after = PixelsOf(dir / "after.png", w, h);
  EXPECT_NE(with, before);
  EXPECT_EQ(after, before);  // a refused job changes nothing that shows
}

// The window's own overlays show in the driver's pictures as long as the
// window would show them: the share chooser until the script takes the
// shares, an advert from its opened event to its closed one.
TEST_F(Screens, TheShareChooserAndAnAdvertShowWhileTheyWait) {
  for (const char* line : {"type nameText Alex", "press GameManager.OnClickChooseAvatar 1", "press GameManager.OnClickProceed",
                           "press Tutorial.OnClick", "press Tutorial.OnClick", "press Tutorial.OnClick",
                           "press GameManager.OnClickSettings"}) {
    ASSERT_EQ(Do(line), "\"ok\"") << line;
  }
  auto shoot = [&](const std::string& name) {
    EXPECT_EQ(Do("screenshot " + (dir / name).string()), "\"ok\"");
    int w = 0, h = 0;
    return PixelsOf(dir / name, w, h);
  };
  const auto before = shoot("before.png");
  ASSERT_EQ(Do("press ShareAndRate.OnAndroidTextSharingClick"), "\"ok\"");
  EXPECT_EQ(shoot("asked.png"), before);  // the share waits for the end of the frame
  ASSERT_EQ(Do("frame"), "\"ok\"");
  const auto chooser = shoot("chooser.png");
  EXPECT_NE(chooser, before);
  Do("shares");
  EXPECT_EQ(shoot("shared.png"), before);

  for (const char* line : {"ad interstitial loaded", "press testing.showvideo", "ad interstitial opened"}) {
    ASSERT_EQ(Do(line), "\"ok\"") << line;
  }
  const auto advert = shoot("advert.png");
  EXPECT_NE(advert, before);
  EXPECT_NE(advert, chooser);
  ASSERT_EQ(Do("ad interstitial closed"), "\"ok\"");
  EXPECT_EQ(shoot("closed.png"), before);
}

}  // namespace
