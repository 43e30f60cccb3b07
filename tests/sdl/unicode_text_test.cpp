// Text in the Unicode rules: a line with Hebrew or Arabic is drawn in the
// order the bidirectional algorithm gives, Arabic letters are drawn joined,
// and lines break where the line breaking rules allow.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/window/FontFallback.h"
#include "app/window/TextLayout.h"
#include "app/window/UnicodeText.h"
#include "platform/words.h"

namespace {

using window::Fonts;
using window::Weight;

struct Drawn {
  std::string text;
  bool rightToLeft;
  bool operator==(const Drawn&) const = default;
};

std::vector<Drawn> DrawnRuns(Fonts& fonts, const std::string& line,
                             window::Direction paragraph = window::Direction::Auto) {
  const window::FontFallback::Primary p{fonts.Get(20, Weight::Regular), 20, false};
  std::vector<Drawn> runs;
  for (const auto& run : fonts.fallback().Runs(p, line, paragraph)) runs.push_back({run.text, run.rightToLeft});
  return runs;
}

TEST(Bidi, MixedLinesAreDrawnInVisualOrder) {
  Fonts fonts;
  struct Case {
    const char* what;
    std::string line;
    std::vector<Drawn> drawn;  // from left to right; each run's text in reading order
  };
  const Case cases[] = {
      // A Hebrew line reads from the right: its last word is drawn leftmost,
      // the English name between keeps its own order, and the spaces stay
      // between the words.
      {"Hebrew around English", "שלום Anna עולם", {{" עולם", true}, {"Anna", false}, {"שלום ", true}}},
      {"English around Hebrew", "Hi שלום עולם you", {{"Hi ", false}, {"שלום עולם", true}, {" you", false}}},
      // A number in a Hebrew line is read left to right, inside the line's order.
      {"a number in Hebrew", "גיל 42 שנים", {{" שנים", true}, {"42", false}, {"גיל ", true}}},
      {"an Arabic name first", "محمد Ali", {{"Ali", false}, {"محمد ", true}}},
      {"no letter with a direction", "12 + 3", {{"12 + 3", false}}},
  };
  for (const Case& c : cases) EXPECT_EQ(DrawnRuns(fonts, c.line), c.drawn) << c.what;
}

TEST(Bidi, EveryLineOfAParagraphReadsInTheParagraphsDirection) {
  Fonts fonts;
  using window::Direction;
  struct Case {
    const char* what;
    std::string text;
    std::string widthOf;  // the box is as wide as this text
    std::vector<std::string> lines;
    std::vector<Direction> directions;
    std::vector<Drawn> lastLine;  // the last line's runs, from left to right
  };
  const Case cases[] = {
      // The second line of a Hebrew paragraph starts with an English name: it
      // still reads from the right, so its exclamation mark ends it on the left.
      {"English on a Hebrew paragraph's line", "שלום לכולם Anna!", "שלום לכולם",
       {"שלום לכולם", "Anna!"}, {Direction::RightToLeft, Direction::RightToLeft}, {{"!", true}, {"Anna", false}}},
      // And the other way round: a Hebrew name starting a line of an English
      // paragraph keeps the full stop after it, on its right.
      {"Hebrew on an English paragraph's line", "Say hi to דנה כהן.", "Say hi to",
       {"Say hi to", "דנה כהן."}, {Direction::LeftToRight, Direction::LeftToRight}, {{"דנה כהן", true}, {".", false}}},
      // Each paragraph has its own direction.
      {"two paragraphs", "שלום\nHello!", "שלום לכולם", {"שלום", "Hello!"},
       {Direction::RightToLeft, Direction::LeftToRight}, {{"Hello!", false}}},
  };
  for (const Case& c : cases) {
    const int width = fonts.Measure(20, Weight::Regular, c.widthOf);
    const window::TextBlock block = window::WrapText(fonts, c.text, 20, Weight::Regular, static_cast<float>(width));
    EXPECT_EQ(block.lines, c.lines) << c.what;
    EXPECT_EQ(block.directions, c.directions) << c.what;
    if (block.lines.empty()) continue;
    const std::size_t last = block.lines.size() - 1;
    EXPECT_EQ(DrawnRuns(fonts, block.lines[last], block.DirectionOf(last)), c.lastLine) << c.what;
    // Measured as it is drawn in that direction.
    SDL_Surface* drawn = fonts.Render(20, Weight::Regular, block.lines[last], block.DirectionOf(last));
    ASSERT_NE(drawn, nullptr) << c.what;
    EXPECT_EQ(block.widths[last], drawn->w) << c.what;
    SDL_FreeSurface(drawn);
  }
}

TEST(Caret, SitsWhereTheNextLetterWillAppear) {
  Fonts fonts;
  struct Case {
    const char* what;
    std::string text;
    bool atLeft;  // else at the right end of the line
  };
  const Case cases[] = {
      {"an English name", "Anna", false},
      {"a Hebrew name", "דנה", true},
      {"an Arabic name", "محمد", true},
      {"a Hebrew name with an English one after it", "דנה Anna", true},
      {"an English name with a Hebrew one after it", "Anna דנה", false},
      {"digits alone", "42", false},
      // The field shows the text's end: all of it English here, but the
      // text is a Hebrew one and reads from the right.
      {"a long Hebrew text whose end shows", "דנה Anna Maria Magdalena Smith-Jones", true},
  };
  const float box = static_cast<float>(fonts.Measure(20, Weight::Regular, "Maria Magdalena"));
  for (const Case& c : cases) {
    const window::TextBlock line = window::FieldLine(fonts, c.text, 20, Weight::Regular, box);
    ASSERT_EQ(line.lines.size(), 1u) << c.what;
    ASSERT_GT(line.widths[0], 0) << c.what;
    EXPECT_EQ(window::CaretOffset(line), c.atLeft ? 0 : line.widths[0]) << c.what;
  }
  EXPECT_EQ(window::CaretOffset(window::FieldLine(fonts, "", 20, Weight::Regular, box)), 0);
}

TEST(Bidi, RunsCarryTheirScript) {
  Fonts fonts;
  const window::FontFallback::Primary p{fonts.Get(20, Weight::Regular), 20, false};
  const auto runs = fonts.fallback().Runs(p, "Ann سمسم");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].script, "Latn");
  EXPECT_EQ(runs[1].script, "Arab");
  EXPECT_EQ(fonts.fallback().Runs(p, "דנה").at(0).script, "Hebr");
}

// The columns between the first and the last with ink in them that have none.
int EmptyColumnsInside(SDL_Surface* s) {
  SDL_LockSurface(s);
  std::vector<bool> ink(static_cast<std::size_t>(s->w), false);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
      if (a > 96) ink[static_cast<std::size_t>(x)] = true;
    }
  }
  SDL_UnlockSurface(s);
  const auto first = std::find(ink.begin(), ink.end(), true);
  const auto last = std::find(ink.rbegin(), ink.rend(), true).base();
  return first < last ? static_cast<int>(std::count(first, last, false)) : 0;
}

TEST(Arabic, LettersOfAWordJoin) {
  Fonts fonts;
  // "سمسم" (sesame) is four letters that join on both sides: joined, they are
  // one unbroken stroke. Kept apart by zero-width non-joiners, the same
  // letters are drawn in their isolated forms, with gaps between them.
  const std::string joined = "سمسم";
  const std::string isolated = "س\u200cم\u200cس\u200cم";
  for (Weight weight : {Weight::Regular, Weight::Bold}) {
    SDL_Surface* word = fonts.Render(32, weight, joined);
    SDL_Surface* letters = fonts.Render(32, weight, isolated);
    ASSERT_NE(word, nullptr);
    ASSERT_NE(letters, nullptr);
    EXPECT_EQ(EmptyColumnsInside(word), 0);
    EXPECT_GT(EmptyColumnsInside(letters), 3);
    // Joined forms are narrower than isolated ones, and measured as drawn.
    EXPECT_LT(word->w, letters->w);
    EXPECT_EQ(fonts.Measure(32, weight, joined), word->w);
    SDL_FreeSurface(word);
    SDL_FreeSurface(letters);
  }
}

std::vector<std::string> Wrapped(Fonts& fonts, const std::string& text, const std::string& widthOf) {
  const int width = fonts.Measure(20, Weight::Regular, widthOf);
  return window::WrapText(fonts, text, 20, Weight::Regular, static_cast<float>(width)).lines;
}

TEST(LineBreaking, BreaksWhereTheRulesAllow) {
  Fonts fonts;
  struct Case {
    const char* what;
    std::string text;
    std::string widthOf;  // the box is as wide as this text
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"after a hyphen", "a well-known name", "a well-kn", {"a well-", "known", "name"}},
      {"not before a closing bracket", "one (two) three", "one (two", {"one", "(two)", "three"}},
      // A space before an exclamation mark, as French writes it, is no place to break.
      {"not before an exclamation mark", "Bonjour Anne !", "Bonjour Anne ", {"Bonjour", "Anne !"}},
      // Chinese and Japanese break between characters, but a full stop stays
      // with the character before it.
      {"between Chinese characters", "我们一起去学校吧。", "我们一起去", {"我们一起去", "学校吧。"}},
      {"not before a Japanese full stop", "山田太郎です。", "山田太郎です", {"山田太郎で", "す。"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Wrapped(fonts, c.text, c.widthOf), c.lines) << c.what;
}

// Lines break by the rules of the language in use. German closes a
// quotation with “ („Ja“), so it stays at the end of the line before it, as
// a closing bracket does; English and Spanish open one with it, and it
// begins the next line with its word.
TEST(LineBreaking, FollowsTheLanguageInUse) {
  Fonts fonts;
  struct Case {
    const char* language;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"en", {"Sie sagte", "“Ja”"}},
      {"de", {"Sie sagte “", "Ja”"}},
      {"es", {"Sie sagte", "“Ja”"}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(platform::words::Use(c.language, LIFESIM_BUILD_LOCALE_DIR)) << c.language;
    EXPECT_EQ(Wrapped(fonts, "Sie sagte “Ja”", "Sie sagte “Ja"), c.lines) << c.language;
  }
  platform::words::Use("en", LIFESIM_BUILD_LOCALE_DIR);
}

TEST(LineBreaking, ALongWordWithNowhereToBreakIsCutToFit) {
  Fonts fonts;
  const std::string word = "Donaudampfschifffahrtsgesellschaft";
  const int width = fonts.Measure(20, Weight::Regular, "Donaudampf");
  const window::TextBlock block = window::WrapText(fonts, "a " + word, 20, Weight::Regular, static_cast<float>(width));
  EXPECT_TRUE(block.brokeWord);
  ASSERT_GE(block.lines.size(), 4u);
  EXPECT_EQ(block.lines[0], "a");
  std::string rest;
  for (std::size_t i = 1; i < block.lines.size(); ++i) {
    rest += block.lines[i];
    EXPECT_LE(block.widths[i], width) << block.lines[i];
  }
  EXPECT_EQ(rest, word);  // nothing lost, nothing doubled

  // A line break and the end of the text must break; a space allows it after itself.
  const std::vector<window::Break> breaks = window::LineBreaks("ab cd\nef");
  EXPECT_EQ(breaks[2], window::Break::Allowed);
  EXPECT_EQ(breaks[1], window::Break::None);
  EXPECT_EQ(breaks[5], window::Break::Must);
  EXPECT_EQ(breaks.back(), window::Break::Must);
}

}  // namespace
