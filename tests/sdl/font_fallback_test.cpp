// Names in any script: every character is drawn by a font that has it (the
// game's own, else a fallback from fontconfig's sorted list), and a name is
// measured as it is drawn, so that it fits its box like any other text.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "app/window/FontFallback.h"
#include "app/window/TextCheck.h"
#include "app/window/Window.h"
#include "small_scene.h"

namespace {

using window::Fonts;
using window::Weight;

struct Name {
  const char* script;
  const char* text;
};
const Name kNames[] = {
    {"Japanese", "山田 太郎 やまだ タロウ"},
    {"Chinese", "王小明 張偉"},
    {"Arabic", "محمد عبد الله"},
    {"Hebrew", "דוד כהן Jr."},
    {"Cyrillic", "Анна Каренина"},
    {"emoji", "Zoë 😀🎉👍🏽 ❤️"},
    {"mixed", "Kenji 健二 Кен كنجي 🙂"},
};

class Scripts : public ::testing::Test {
 protected:
  Fonts fonts;
  window::View view{window::kDefaultWindowWidth, window::kDefaultWindowHeight};
};

TEST_F(Scripts, EveryCharacterOfANameHasAFont) {
  for (const Name& name : kNames) {
    const std::u32string missing = fonts.fallback().Missing(fonts.Get(16, Weight::Regular), name.text);
    EXPECT_TRUE(missing.empty()) << name.script << ": " << missing.size()
                                 << " characters have no font; scripts/deps.sh installs the fonts for them";
  }
}

TEST_F(Scripts, ANameIsDrawnAsWideAsItIsMeasured) {
  for (const Name& name : kNames) {
    for (Weight weight : {Weight::Regular, Weight::Bold}) {
      SCOPED_TRACE(name.script);
      const int width = fonts.Measure(24, weight, name.text);
      SDL_Surface* drawn = fonts.Render(24, weight, name.text);
      ASSERT_NE(drawn, nullptr);
      EXPECT_EQ(drawn->w, width);
      EXPECT_LE(drawn->h, 2 * TTF_FontLineSkip(fonts.Get(24, weight)));
      SDL_FreeSurface(drawn);
    }
  }
}

TEST_F(Scripts, ANameFitsTheNameFieldAndTheMessageBox) {
  sdltest::SmallScene scene;
  for (const Name& name : kNames) {
    SCOPED_TRACE(name.script);
    for (platform::ui::Element* e : {scene.input, scene.infoText}) {
      e->SetText(std::string("Welcome, ") + name.text + "!");
      const window::ElementText t = window::LayOutElementText(fonts, *e, view);
      EXPECT_TRUE(t.fits) << e->name();
      for (const std::string& line : t.block.lines) {
        EXPECT_LE(fonts.Measure(t.block.pixelSize, t.block.weight, line), t.box.w) << e->name() << ": " << line;
      }
    }
  }
  EXPECT_TRUE(window::FindTextOverflows(scene.ui, fonts, view).empty());
}

TEST_F(Scripts, RunsGoToTheFontThatHasThemInReadingOrder) {
  TTF_Font* primary = fonts.Get(16, Weight::Regular);
  auto& fallback = fonts.fallback();
  const window::FontFallback::Primary p{primary, 16, false};

  auto runs = fallback.Runs(p, "Ann 山田");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "Ann ");
  EXPECT_EQ(runs[0].font, primary);
  EXPECT_EQ(runs[1].text, "山田");
  EXPECT_NE(runs[1].font, primary);

  // A name that starts in Arabic reads from the right: its Latin part is
  // drawn to the left of it, the space between them at the Arabic's left end.
  runs = fallback.Runs(p, "محمد Ali");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "Ali");
  EXPECT_FALSE(runs[0].rightToLeft);
  EXPECT_TRUE(runs[1].rightToLeft);
  EXPECT_EQ(runs[1].text, "محمد ");

  // A skin tone after an emoji stays out of the drawing; the emoji itself is drawn.
  runs = fallback.Runs(p, "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "\xf0\x9f\x91\x8d");
}

TEST(Utf8, BytesThatStartNoCharacterStandForTheReplacementCharacter) {
  EXPECT_EQ(window::DecodeUtf8("a\xc3\xa9\xe5\xb1\xb1\xf0\x9f\x98\x80"), U"a\u00e9\u5c71\U0001F600");
  EXPECT_EQ(window::DecodeUtf8("\xff" "a\xc3"), U"\ufffda\ufffd");
  EXPECT_EQ(window::DecodeUtf8("\xe5\xb1" "b"), U"\ufffd\ufffdb");
}

}  // namespace
