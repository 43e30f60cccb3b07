#pragma once
// The look of the game: colours, and for every element its text look and
// text box, decided by its kind and its style tag. A style tag is a role
// with an optional variant after a dot and an optional argument after a
// colon: "button.primary", "row.name", "tab:mainPanel" (the tab of the
// screen mainPanel). The renderer and the text check both read this, so
// what is checked is what is drawn.
#include <cstdint>
#include <string>

#include "app/window/TextLayout.h"
#include "platform/ui.h"

namespace window {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};
constexpr Rgba Hex(std::uint32_t rgb, std::uint8_t alpha = 255) {
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb),
          alpha};
}

namespace palette {
inline constexpr Rgba kLetterbox = Hex(0x17152b);
inline constexpr Rgba kBackgroundTop = Hex(0xf5f6fd);
inline constexpr Rgba kBackgroundBottom = Hex(0xe4e8f6);
inline constexpr Rgba kHeaderTop = Hex(0x5b4cf0);
inline constexpr Rgba kHeaderBottom = Hex(0x6d3fef);
inline constexpr Rgba kAccent = Hex(0x4f46e5);
inline constexpr Rgba kAccentDark = Hex(0x3730a3);
inline constexpr Rgba kAccentPale = Hex(0xeef0ff);
inline constexpr Rgba kInk = Hex(0x1f2437);
// Every text colour reads at 4.5:1 or more on the backgrounds it is drawn on
// (tests/sdl/contrast_test.cpp measures it on every screen).
inline constexpr Rgba kMuted = Hex(0x585e78);
inline constexpr Rgba kMutedOnDark = Hex(0xffffff, 235);
inline constexpr Rgba kMoney = Hex(0x03704f);
inline constexpr Rgba kCard = Hex(0xffffff);
inline constexpr Rgba kCardPressed = Hex(0xe9ecfb);
inline constexpr Rgba kLine = Hex(0xdfe3f0);
inline constexpr Rgba kTabIdle = Hex(0x5f6680);
inline constexpr Rgba kWhite = Hex(0xffffff);
inline constexpr Rgba kToast = Hex(0x232849);
inline constexpr Rgba kLockedCard = Hex(0xf1f2f7);
inline constexpr Rgba kLockedDetail = Hex(0x8a4310);
inline constexpr Rgba kDim = Hex(0x0b0a1a, 160);
inline constexpr Rgba kAdvertDim = Hex(0x000000, 220);
}  // namespace palette

// The smallest size, in logical units, that a row's secondary text is drawn
// at: a text that does not fit at it is cut, never made smaller.
inline constexpr float kSmallestReadText = 11;
// A job row's title, the same on every row of a job screen.
inline constexpr float kJobTitleSize = 13;

// What an element is to the look of the game: the first word of its style tag.
enum class Role {
  Other,  // no style, or a word the theme does not know: drawn plainly
  Screen, Subpanel, Topbar, Bottombar, Info, Overlay, Advert, Banner, Feedback, Promo, Dialog, List,
  Button, Tab, Portrait, Row, Tutorial, Log,
  Title, Caption, Note, Money, Value, Bar, Avatar, Profiles, Input, Card, Summary,
};

struct StyleTag {
  Role role = Role::Other;  // "button"
  std::string variant;      // "primary"
  std::string arg;          // "mainPanel" of "tab:mainPanel"
};
// Parses a style tag once; every decision of the theme reads the parsed tag.
StyleTag ParseStyle(const std::string& style);
inline Role RoleOf(const platform::ui::Element& e) { return ParseStyle(e.style()).role; }

// Whether text on an element lies on a dark or a light background.
enum class Surface { Light, Dark };

enum class Align { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// How an element's text is drawn. Sizes are in logical units.
struct TextLook {
  TextFit fit;
  Align align = Align::Left;
  VAlign valign = VAlign::Middle;
  Rgba color = palette::kInk;
  // A titled text: its first line is the title, the lines after it a
  // smaller, quieter detail ("Pizza" over "Hunger +30  Health -2  $5").
  bool titled = false;
  float detailSize = 12;
  float detailMinSize = 0;  // the detail is made no smaller than this
  Rgba detailColor = palette::kMuted;
  // A text without spaces to wrap at (an address) is broken where a line
  // ends; any other keeps its words whole, made smaller if need be.
  bool breaksWords = false;
  // A bold word too wide for its box even at the smallest size (a tab's
  // label in a long language) is set in the regular weight, narrower.
  bool regularWhenTooWide = false;
};

// The background an element's text and children lie on.
Surface SurfaceOf(const platform::ui::Element& e);
TextLook TextLookOf(const platform::ui::Element& e);
// The part of the element's rectangle its text is drawn in, in logical units.
platform::ui::Rect TextBoxOf(const platform::ui::Element& e);

// The card a tutorial page draws its text on, inside its full-screen button.
platform::ui::Rect TutorialCardOf(const platform::ui::Element& page);
// The icon square of a bottom-bar tab.
platform::ui::Rect TabIconOf(const platform::ui::Element& tab);

}  // namespace window
