// The window's scale on X11 follows the desktop: GDK_SCALE first, then
// Xft.dpi, then the screen's own DPI, never below 1 or above 4.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/window/DesktopScale.h"

namespace {

TEST(DesktopScale, FollowsGdkScaleThenXftDpiThenTheScreen) {
  using S = std::optional<std::string>;
  using F = std::optional<float>;
  struct Case {
    const char* name;
    // An empty optional is a source with no answer, so the next one decides: "1.5" is passed over
    // and an Xft.dpi of 192 gives 192 / 96 = 2.
    S gdk;
    F xft, screen;
    float scale;
  } cases[] = {
      {"nothing known", {}, {}, {}, 1},
      {"a 96-dpi screen", {}, {}, 96, 1},
      {"a 192-dpi screen", {}, {}, 192, 2},
      {"a 192-dpi screen measured in whole millimetres", {}, {}, 191.7f, 2},
      {"Xft.dpi over the screen", {}, 144, 96, 1.5f},
      {"GDK_SCALE over Xft.dpi", S("2"), 96, 96, 2},
      {"GDK_SCALE=1 keeps a 192-dpi desktop at 1", S("1"), 192, 192, 1},
      {"GDK_SCALE that is not a whole number is ignored", S("1.5"), 192, {}, 2},
      {"GDK_SCALE that is no number is ignored", S("big"), {}, 192, 2},
      {"GDK_SCALE out of range is ignored", S("9"), {}, {}, 1},
      {"a low DPI keeps the default size", {}, 72, {}, 1},
      {"a huge DPI stops at 4", {}, 960, {}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The comparison allows only float rounding error, so 191.7 / 96, about 1.997, would not pass
    // for 2: that row needs DesktopScale to round it.
    EXPECT_FLOAT_EQ(window::DesktopScale(c.gdk, c.xft, c.screen), c.scale);
  }
}

// The entry is found on whichever line it stands, after a tab or a space, and keeps its fraction.
// A missing entry or one that is no number gives nullopt, so DesktopScale can go on to the screen.
TEST(DesktopScale, ReadsXftDpiFromTheResourceDatabase) {
  EXPECT_EQ(window::XftDpi("Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n"), 192.0f);
  EXPECT_EQ(window::XftDpi("Xft.dpi: 120.5"), 120.5f);
  EXPECT_EQ(window::XftDpi("Xcursor.size:\t24\n"), std::nullopt);
  EXPECT_EQ(window::XftDpi("Xft.dpi:\tlarge\n"), std::nullopt);
  EXPECT_EQ(window::XftDpi(""), std::nullopt);
}

}  // namespace
