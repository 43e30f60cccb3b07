#include "app/window/DesktopScale.h"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/number.h"

namespace window {

namespace {

constexpr float kBaseDpi = 96.0f;
constexpr float kMostScale = 4.0f;

// A number that is the whole text, from low to high.
std::optional<float> Number(std::string text, float low, float high) {
  const auto from = text.find_first_not_of(" \t");
  const auto to = text.find_last_not_of(" \t\r");
  if (from == std::string::npos) return std::nullopt;
  text = text.substr(from, to - from + 1);
  double number = 0;
  if (!platform::ParseNumber(text, number)) return std::nullopt;
  const auto value = static_cast<float>(number);
  if (!(value >= low && value <= high)) return std::nullopt;
  return value;
}

}  // namespace

float DesktopScale(const std::optional<std::string>& gdkScale, std::optional<float> xftDpi,
                   std::optional<float> screenDpi) {
  float scale = 1;
  if (const auto gdk = gdkScale ? Number(*gdkScale, 1, kMostScale) : std::nullopt; gdk && *gdk == static_cast<int>(*gdk)) {
    scale = *gdk;
  } else if (xftDpi) {
    scale = *xftDpi / kBaseDpi;
  } else if (screenDpi) {
    // The screen's DPI comes from its size in whole millimetres: taken to
    // the nearest eighth, 192 dpi is 2 and not 1.996.
    scale = std::round(*screenDpi / kBaseDpi * 8) / 8;
  }
  return std::clamp(scale, 1.0f, kMostScale);
}

std::optional<float> XftDpi(const std::string& resources) {
  std::istringstream lines(resources);
  for (std::string line; std::getline(lines, line);) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = line.substr(0, colon);
    key.erase(std::remove_if(key.begin(), key.end(), [](char c) { return c == ' ' || c == '\t'; }), key.end());
    if (key == "Xft.dpi") return Number(line.substr(colon + 1), 1, kBaseDpi * kMostScale * 4);
  }
  return std::nullopt;
}

float DesktopScale() {
#ifdef __EMSCRIPTEN__
  // A browser's page gives the window its size in CSS pixels.
  return 1;
#else
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string(driver) != "x11") return 1;
  // A connection of its own for a moment: the window is made at its size.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  std::optional<float> xft;
  if (const char* resources = XResourceManagerString(display)) xft = XftDpi(resources);
  std::optional<float> screen;
  const int n = DefaultScreen(display);
  if (DisplayWidthMM(display, n) > 0) {
    screen = static_cast<float>(DisplayWidth(display, n)) * 25.4f / static_cast<float>(DisplayWidthMM(display, n));
  }
  XCloseDisplay(display);
  const char* gdk = std::getenv("GDK_SCALE");
  return DesktopScale(gdk ? std::optional<std::string>(gdk) : std::nullopt, xft, screen);
#endif
}

}  // namespace window
