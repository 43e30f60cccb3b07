#pragma once
// Plays docs/screens/screens.drive through the headless driver, as `make
// screens` does, and stops at every picture the script takes, so that a
// test can look at every screen, sub-panel and game overlay in turn.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/core/Driver.h"
#include "platform/words.h"
#include "app/window/Chrome.h"
#include "app/window/Window.h"
#include "tools/source_tree.h"

namespace sdltest {

// Plays in one language for the life of a test, and in English again after it.
struct InLanguage {
  explicit InLanguage(const std::string& code) {
    EXPECT_TRUE(platform::words::Use(code, LIFESIM_BUILD_LOCALE_DIR)) << "no catalogue of " << code;
  }
  ~InLanguage() { platform::words::Use("en", LIFESIM_BUILD_LOCALE_DIR); }
};

class ScreenWalk {
 public:
  ScreenWalk()
      : dir_(std::filesystem::temp_directory_path() / ("lifesim_walk_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_);
    driver_ = std::make_unique<app::Driver>(app::Driver::Options{(dir_ / "store.db").string(), source_tree::ContentDir(),
                                                                 [](app::Game&, const app::Covering&, const std::string&) { return ""; },
                                                                 window::kDefaultScale});
  }
  ~ScreenWalk() {
    driver_.reset();
    std::filesystem::remove_all(dir_);
  }

  // Runs the script; at each of its pictures calls visit with the picture's name ("03-main").
  void Run(const std::function<void(const std::string&)>& visit) {
    std::ifstream script(std::filesystem::path(LIFESIM_SOURCE_DIR) / "docs" / "screens" / "screens.drive");
    ASSERT_TRUE(script) << "docs/screens/screens.drive is missing";
    std::string line;
    int pictures = 0;
    while (std::getline(script, line)) {
      if (line.rfind("screenshot ", 0) == 0) {
        visit(std::filesystem::path(line.substr(11)).stem().string());
        ++pictures;
        continue;
      }
      const std::string answer = driver_->Handle(line);
      EXPECT_EQ(answer.find("\"error\""), std::string::npos) << line << " answered " << answer;
    }
    EXPECT_GE(pictures, 20);
  }

  app::Driver& driver() { return *driver_; }
  platform::ui::Tree& ui() { return driver_->game().ui(); }
  // The screen whose tab the window highlights.
  std::string currentPanel() {
    const auto* field = driver_->game().bindings().FindField("GameManager.currentPanel");
    const auto value = field ? (*field)() : nlohmann::json();
    return value.is_string() ? value.get<std::string>() : std::string();
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<app::Driver> driver_;
};

// A chrome that is only laid out and drawn, never clicked.
inline window::Chrome IdleChrome() { return window::Chrome({}); }

// What covers the game in each of the window's own overlays, by name.
inline std::vector<std::pair<std::string, window::Chrome::State>> ChromeStates(const platform::Share& share) {
  using Overlay = platform::ads::NetworkSdk::Overlay;
  Overlay countdown;
  countdown.kind = Overlay::Kind::Interstitial;
  countdown.secondsLeft = 2;
  Overlay closable = countdown;
  closable.secondsLeft = 0;
  closable.closable = true;
  Overlay video;
  video.kind = Overlay::Kind::Video;
  video.secondsLeft = 4;
  video.closable = true;
  platform::ads::NetworkSdk::Banner banner;
  banner.showing = true;
  banner.width = 320;
  banner.height = 50;
  const platform::DesktopOpener::Failure failure{
      "https://play.google.com/store/apps/details?id=org.lifesim.game",
      "This computer has no program that opens addresses (xdg-open, from the package xdg-utils)."};
  return {{"banner", {{}, banner, nullptr, std::nullopt}},
          {"interstitial counting down", {countdown, {}, nullptr, std::nullopt}},
          {"interstitial to close", {closable, banner, nullptr, std::nullopt}},
          {"rewarded video", {video, {}, nullptr, std::nullopt}},
          {"share chooser", {{}, {}, &share, std::nullopt}},
          {"address not opened", {{}, banner, nullptr, failure}}};
}

}  // namespace sdltest
