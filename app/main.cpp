// lifesim: the window, or the headless driver with --drive.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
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
  // The window builds the log overlay only when the settings ask for it; the
  // driver always has it, so the picture leaves it out unless the window would show it.
  const auto log = game.content().settings.logOverlay ? window::LogOverlay::Shown : window::LogOverlay::Hidden;
  return window::SaveScreenshot(game.ui(), file, current, log);
}

// Benchmarks click the window without a display: LIFESIM_TAPS="x,y;x,y"
// (fractions of the window's width and height) is queued as finger taps,
// which the window handles, in order, before it draws its first frame.
bool QueueTaps(const char* spec) {
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return false;
  for (const char* p = spec; *p;) {
    char* end = nullptr;
    const float x = std::strtof(p, &end);
    if (end == p || *end != ',') return false;
    p = end + 1;
    const float y = std::strtof(p, &end);
    if (end == p || (*end && *end != ';') || !(x >= 0 && x <= 1 && y >= 0 && y <= 1)) return false;
    p = *end ? end + 1 : end;
    for (const Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
      SDL_Event ev{};
      ev.type = type;
      ev.tfinger.x = x;
      ev.tfinger.y = y;
      if (SDL_PushEvent(&ev) < 0) return false;
    }
  }
  return true;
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
    if (const char* taps = std::getenv("LIFESIM_TAPS"); taps && !QueueTaps(taps)) {
      std::fprintf(stderr, "lifesim: LIFESIM_TAPS must be x,y;x,y... with fractions from 0 to 1\n");
      return 2;
    }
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
