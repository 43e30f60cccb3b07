// The log overlay's text, laid out as it grows, is the layout of the whole
// text, and draws the same pixels as the whole text laid out at once.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/window/GrowingText.h"
#include "app/window/Offscreen.h"
#include "app/window/TextLayout.h"
#include "app/window/Window.h"
#include "platform/ui.h"
#include "tools/source_tree.h"

namespace {

using window::Fonts;
using window::GrowingText;
using window::TextBlock;
using window::TextFit;
using window::Weight;

// Entries as the log overlay adds them, with now and then a word too long
// for a line and a tab to clean.
std::string Entry(int i) {
  static const char* const kLines[] = {"not enough cash", "Start career", "HandleInterstitialLoaded event received",
                                       "an_entry_without_any_space_in_it_that_is_far_too_long_for_one_line",
                                       "דנה bought a Car and a House and a Boat and the Laws degree"};
  return std::string("\n\t") + kLines[i % 5] + ", , Log";
}

void ExpectSameLayout(const TextBlock& grown, const TextBlock& whole, std::size_t kept, const std::string& what) {
  EXPECT_EQ(grown.pixelSize, whole.pixelSize) << what;
  EXPECT_EQ(grown.lineHeight, whole.lineHeight) << what;
  EXPECT_EQ(grown.width, whole.width) << what;
  EXPECT_EQ(grown.height, whole.height) << what;
  EXPECT_EQ(grown.fits, whole.fits) << what;
  EXPECT_EQ(grown.brokeWord, whole.brokeWord) << what;
  const std::size_t n = std::min(kept, whole.lines.size());
  ASSERT_EQ(grown.lines.size(), n) << what;
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_EQ(grown.lines[i], whole.lines[i]) << what << ", line " << i;
    EXPECT_EQ(grown.widths[i], whole.widths[i]) << what << ", line " << i;
    EXPECT_EQ(grown.DirectionOf(i), whole.DirectionOf(i)) << what << ", line " << i;
  }
}

TEST(GrowingText, IsTheLayoutOfTheWholeTextAtEveryStep) {
  Fonts fonts;
  const TextFit fit{15, 9, Weight::Regular, 1.0f};
  const float w = 300, h = 200, shown = 230;
  GrowingText grown(fit, w, h, shown);
  std::string text = "\n\n";
  const int checks[] = {0, 1, 2, 5, 9, 14, 30, 80, 200};
  int entries = 0;
  for (const int upTo : checks) {
    // Some entries come in pieces, as a paragraph still being written.
    for (; entries < upTo; ++entries) {
      const std::string e = Entry(entries);
      if (entries % 3 == 0) {
        text += e.substr(0, e.size() / 2);
        grown.Grow(fonts, text);
        text += e.substr(e.size() / 2);
      } else {
        text += e;
      }
    }
    grown.Grow(fonts, text);
    const TextBlock whole = window::LayOutText(fonts, text, fit, w, h);
    const std::size_t kept = static_cast<std::size_t>(std::ceil(shown / static_cast<float>(whole.lineHeight)));
    ExpectSameLayout(grown.block(), whole, kept, std::to_string(upTo) + " entries");
  }
}

TEST(GrowingText, KeepsOnlyTheLinesThatShowHoweverLongItGrows) {
  Fonts fonts;
  GrowingText grown({15, 9, Weight::Regular, 1.0f}, 300, 200, 230);
  std::string text = "\n\n";
  for (int i = 0; i < 20000; ++i) text += Entry(i % 3);
  grown.Grow(fonts, text);
  EXPECT_LE(grown.block().lines.size(), 40u);
  EXPECT_GT(grown.block().height, 20000 * grown.block().lineHeight);
  EXPECT_FALSE(grown.block().fits);
}

// A log overlay over a screen, as the game builds it.
struct LogScene {
  platform::ui::Tree ui;
  platform::ui::Element* text;
  LogScene() {
    auto& screen = ui.Add(ui.root(), "mainPanel", platform::ui::Kind::Panel, {0, 0, 360, 640});
    screen.SetStyle("screen");
    auto& log = ui.Add(ui.root(), "logPanel", platform::ui::Kind::Panel, {0, 0, 360, 640});
    log.SetStyle("log");
    text = &ui.Add(log, "logText", platform::ui::Kind::Label, {0, 0, 360, 640});
    text->SetStyle("log.text");
    text->SetText("\n\n");
  }
};

std::vector<Uint8> Pixels(const SDL_Surface& s) {
  const auto* p = static_cast<const Uint8*>(s.pixels);
  return {p, p + static_cast<std::size_t>(s.pitch) * static_cast<std::size_t>(s.h)};
}

TEST(GrowingText, DrawsWhatTheWholeTextDrawnAtOnceDraws) {
  LogScene growing, whole;
  window::Offscreen frames(window::kDefaultWindowWidth, window::kDefaultWindowHeight, source_tree::AssetsDir());
  // Frame by frame, a few entries each, past the bottom of the screen.
  for (int frame = 0; frame < 40; ++frame) {
    for (int i = 0; i < 3; ++i) growing.text->AppendText(Entry(frame * 3 + i));
    frames.Draw(growing.ui);
    if (frame % 13 != 12) continue;
    whole.text->SetText(growing.text->text());
    window::Offscreen once(window::kDefaultWindowWidth, window::kDefaultWindowHeight, source_tree::AssetsDir());
    EXPECT_TRUE(Pixels(frames.Draw(growing.ui)) == Pixels(once.Draw(whole.ui))) << "after frame " << frame;
  }
  // Cleared, it starts again from nothing.
  growing.text->SetText("\n\n" + Entry(1));
  whole.text->SetText("\n\n" + Entry(1));
  window::Offscreen once(window::kDefaultWindowWidth, window::kDefaultWindowHeight, source_tree::AssetsDir());
  EXPECT_TRUE(Pixels(frames.Draw(growing.ui)) == Pixels(once.Draw(whole.ui))) << "after the clear";
}

}  // namespace
