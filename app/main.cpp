// lifesim: the window, or the headless driver with --drive.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "app/core/Driver.h"
#include "app/window/Screenshot.h"
#include "app/window/Window.h"
#include "core/content.h"
#include "platform/sqlite_store.h"

namespace {

// The screenshot of what the player sees, with the current screen's tab highlighted.
std::string Screenshot(app::Game& game, const std::string& file) {
  std::string current;
  if (const auto* field = game.bindings().FindField("GameManager.currentPanel")) {
    const auto value = (*field)();
    if (value.is_string()) current = value.get<std::string>();
  }
  return window::SaveScreenshot(game.ui(), file, current);
}

int Usage() {
  std::fprintf(stderr,
               "usage: lifesim [--store PATH] [--content DIR] [--log-overlay]\n"
               "       lifesim --drive [--store PATH] [--content DIR] [--screenshot FILE]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool drive = false;
  bool logOverlay = false;
  std::string store, content, screenshot;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    if (arg == "--drive") {
      drive = true;
    } else if (arg == "--store") {
      if (!value(store)) return Usage();
    } else if (arg == "--content") {
      if (!value(content)) return Usage();
    } else if (arg == "--screenshot") {
      if (!value(screenshot)) return Usage();
    } else if (arg == "--log-overlay") {
      logOverlay = true;
    } else {
      std::fprintf(stderr, "lifesim: unknown option %s\n", arg.c_str());
      return Usage();
    }
  }

  if (!drive) {
    if (!screenshot.empty()) return Usage();
    return window::RunWindow({store, content, logOverlay});
  }
  try {
    app::Driver driver({store, content, Screenshot, window::kDefaultScale});
    driver.Run(std::cin, std::cout);
    if (!screenshot.empty()) {
      std::string error = Screenshot(driver.game(), screenshot);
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
