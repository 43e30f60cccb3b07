// Text fits its box: wrapped at spaces, kept line breaks, made smaller when
// needed, and checked with SDL_ttf's own measures. The game's scene is laid
// out on the screen with every text fitting.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/core/Scene.h"
#include "app/window/TextCheck.h"
#include "app/window/Window.h"
#include "core/Content.h"
#include "game/StringData.h"
#include "small_scene.h"
#include "tools/source_tree.h"

namespace {

using sdltest::Element;
using sdltest::Kind;
using window::Fonts;
using window::TextFit;
using window::View;
using window::Weight;

// Measures a line as SDL_ttf draws it.
int Width(Fonts& fonts, const window::TextBlock& block, const std::string& line) {
  // Takes the size and weight the layout settled on, since a text made smaller has narrower lines
  // than its style's largest size would give.
  int w = 0, h = 0;
  TTF_SizeUTF8(fonts.Get(block.pixelSize, block.weight), line.c_str(), &w, &h);
  return w;
}

class Text : public ::testing::Test {
 protected:
  // gtest builds the fixture anew for each test, so neither fonts nor view carries anything from
  // one test to the next.
  Fonts fonts;
  View view{window::kDefaultWindowWidth, window::kDefaultWindowHeight};
};

TEST_F(Text, ATenLineRequirementTextFitsTheInfoBox) {
  sdltest::SmallScene scene;
  scene.infoText->SetText(
      "You need\nShoes\nBicycle\nRent Apartment\nBasic Mathematics\nHigh School\nDriving License\n"
      "Computer Course\nPistol\nStreet Fighting");
  const window::ElementText t = window::LayOutElementText(fonts, *scene.infoText, view);
  ASSERT_TRUE(t.fits);
  EXPECT_EQ(t.block.lines.size(), 10u);
  for (const std::string& line : t.block.lines) EXPECT_LE(Width(fonts, t.block, line), t.box.w) << line;
  EXPECT_LE(t.block.height, t.box.h + 1);
  EXPECT_TRUE(window::FindTextOverflows(scene.ui, fonts, view).empty());
}

TEST_F(Text, WrapsAtSpacesAndBreaksAWordTooLongForALine) {
  // The largest and smallest sizes are both 20, so the text cannot shrink to fit and has to wrap.
  const TextFit fit{20, 20, Weight::Regular, 1.0f};
  const auto block = window::LayOutText(fonts, "one two three four five six", fit, 120, 1000);
  EXPECT_GT(block.lines.size(), 1u);
  std::string joined;
  // A wrap drops the space it breaks at, so joining the lines with one space each must give the
  // sentence back.
  for (const auto& line : block.lines) joined += (joined.empty() ? "" : " ") + line;
  EXPECT_EQ(joined, "one two three four five six");  // nothing lost, nothing doubled

  // There is no space to wrap at, so a second line can only come from breaking inside the word.
  const auto word = window::LayOutText(fonts, "Supercalifragilisticexpialidocious", fit, 100, 1000);
  EXPECT_GT(word.lines.size(), 1u);
  for (const auto& line : word.lines) EXPECT_LE(Width(fonts, word, line), 100) << line;
}

TEST_F(Text, KeepsItsLineBreaksAndEmptyLines) {
  const TextFit fit{16, 16, Weight::Regular, 1.0f};
  // Two breaks in a row leave an empty line between them, which must stay as a line of its own.
  const auto block = window::LayOutText(fonts, "first\n\nthird", fit, 300, 1000);
  EXPECT_EQ(block.lines, (std::vector<std::string>{"first", "", "third"}));
}

TEST_F(Text, GetsSmallerToFitAndSaysWhenEvenTheSmallestCannot) {
  const std::string text = "A rather long sentence that needs a few lines in a narrow box";
  // Sizes run from 24 down to 8. The three boxes below try each outcome: 24 kept when there is
  // room, something smaller when that is needed, and 8 with fits false when nothing works.
  const TextFit fit{24, 8, Weight::Bold, 1.0f};
  const auto roomy = window::LayOutText(fonts, text, fit, 600, 200);
  EXPECT_TRUE(roomy.fits);
  EXPECT_EQ(roomy.pixelSize, 24);
  const auto tight = window::LayOutText(fonts, text, fit, 150, 60);
  EXPECT_TRUE(tight.fits);
  EXPECT_LT(tight.pixelSize, 24);
  EXPECT_GE(tight.pixelSize, 8);
  const auto hopeless = window::LayOutText(fonts, text, fit, 40, 10);
  EXPECT_FALSE(hopeless.fits);
  EXPECT_EQ(hopeless.pixelSize, 8);

  sdltest::SmallScene scene;
  // Three copies make 185 characters for a button of 160 by 56. Exactly one overflow also shows
  // that the scene's other texts are not reported.
  scene.work->SetText(text + " " + text + " " + text);
  const auto overflows = window::FindTextOverflows(scene.ui, fonts, view);
  ASSERT_EQ(overflows.size(), 1u);
  EXPECT_EQ(overflows[0].element, "workButton");
}

// A word broken across lines is a cut word: the check reports it, but for an
// address, which has no spaces to wrap at; a tab's label too wide in bold
// even at its smallest size takes the narrower regular weight instead.
TEST_F(Text, TheCheckReportsABrokenWordUnlessTheLookAllowsOrMendsIt) {
  const std::string word = "Supercalifragilisticexpialidocious";
  const auto widthAt = [&](float logicalSize, Weight weight) {
    return static_cast<float>(fonts.Measure(static_cast<int>(std::lround(view.Px(logicalSize))), weight, word)) /
           view.scale();
  };
  // A tab as wide as the word lies between its bold and its regular width at the smallest size, and its box.
  const float tabWidth = (widthAt(8, Weight::Bold) + widthAt(8, Weight::Regular)) / 2 + 4;
  ASSERT_LT(widthAt(8, Weight::Regular) + 4, tabWidth);

  struct Case {
    const char* style;
    Kind kind;
    float width;
    const char* problem;  // empty: reported nothing
    Weight weight;        // the weight the word is drawn in
  } cases[] = {
      {"caption", Kind::Label, 120, "breaks a word", Weight::Regular},
      {"caption.address", Kind::Label, 120, "", Weight::Regular},
      {"tab:mainPanel", Kind::Button, tabWidth, "", Weight::Regular},
      {"tab:mainPanel", Kind::Button, widthAt(11, Weight::Bold) + 8, "", Weight::Bold},
      {"tab:mainPanel", Kind::Button, widthAt(8, Weight::Regular) * 0.6f + 4, "breaks a word", Weight::Bold},
  };
  for (const Case& c : cases) {
    platform::ui::Tree ui;
    Element& e = ui.Add(ui.root(), "word", c.kind, {0, 500, c.width, c.kind == Kind::Button ? 64.0f : 60.0f});
    e.SetStyle(c.style);
    e.SetText(word);
    const auto overflows = window::FindTextOverflows(ui, fonts, view);
    if (*c.problem) {
      ASSERT_EQ(overflows.size(), 1u) << c.style << " " << c.width;
      EXPECT_EQ(overflows[0].problem, c.problem) << c.style << " " << c.width;
    } else {
      EXPECT_TRUE(overflows.empty()) << c.style << " " << c.width << ": " << overflows[0].problem;
    }
    EXPECT_EQ(window::LayOutElementText(fonts, e, view).block.weight, c.weight) << c.style << " " << c.width;
  }
}

// The feedback line, however narrow its place, breaks only after a "·" and
// keeps each count with its word; a note below it wraps as a sentence does.
TEST_F(Text, TheFeedbackLineBreaksBetweenItsChangesOnly) {
  const std::string nbsp = "\xC2\xA0", dot = "\xC2\xB7";
  const std::string note = "Your rent ran out, so you live on the street again";
  struct Case {
    std::string text;
    std::vector<std::string> parts;  // each whole on one line
  } cases[] = {
      {"+$1 · −5 health · −5 hunger · day 4", {"+$1 ·", "−5 health ·", "−5 hunger ·", "day 4"}},
      {"+1 $ · −5 Gesundheit · −5 Sättigung · Tag 4", {"+1 $ ·", "−5 Gesundheit ·", "−5 Sättigung ·", "Tag 4"}},
      {"+1 $ · −5 salud · −5 saciedad · día 4", {"+1 $ ·", "−5 salud ·", "−5 saciedad ·", "día 4"}},
  };
  for (float width : {200.0f, 152.0f, 120.0f}) {
    for (const Case& c : cases) {
      platform::ui::Tree ui;
      Element& line = ui.Add(ui.root(), "feedbackText", Kind::Label, {0, 0, width, 90});
      line.SetStyle("feedback");
      line.SetText(c.text + "\n" + note);
      const window::ElementText t = window::LayOutElementText(fonts, line, view);
      ASSERT_TRUE(t.fits) << c.text << " in " << width;
      EXPECT_FALSE(t.block.brokeWord) << c.text << " in " << width;
      std::vector<std::string> lines;  // with plain spaces again
      for (std::string l : t.block.lines) {
        EXPECT_NE(l.rfind(dot, 0), 0u) << "a line starts with the dot: " << l;
        for (std::size_t at; (at = l.find(nbsp)) != std::string::npos;) l.replace(at, nbsp.size(), " ");
        lines.push_back(l);
      }
      for (const std::string& part : c.parts) {
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }))
            << "\"" << part << "\" is split in " << width;
      }
      // Nothing lost or doubled; the note wraps at its spaces on lines of its own.
      std::string joined;
      for (const auto& l : lines) joined += (joined.empty() ? "" : " ") + l;
      EXPECT_EQ(joined, c.text + " " + note) << "in " << width;
      EXPECT_GT(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return note.find(l) != std::string::npos; }), 1)
          << "in " << width;
    }
  }
}

// A job's title too long for its line keeps what the job pays: its name gives way.
TEST_F(Text, AJobTitleCutToItsLineKeepsItsPay) {
  const std::string ellipsis = "\xE2\x80\xA6";
  struct Case {
    std::string title;
    std::string starts, ends;
  } cases[] = {
      {"Armored Truck Raid of the Longest Name in the Whole Wide World · pays $10000", "Armored Truck", ellipsis + " · pays $10000"},
      {"Geldtransportraub mit einem sehr langen Namen · Tag · bringt 10.000 $", "Geldtransportraub", ellipsis + " · bringt 10.000 $"},
      {"A very long title that names no pay at all and goes on and on and on", "A very long", ellipsis},
  };
  for (const Case& c : cases) {
    sdltest::SmallScene scene;
    Element& row = scene.Button(*scene.screen, "officeJob1", {16, 300, 328, 34}, c.title + "\nNeeds: Shoes",
                                "JobsPanelScript.OnClickJob1", "row.job");
    const window::ElementText t = window::LayOutElementText(fonts, row, view);
    ASSERT_TRUE(t.fits) << c.title;
    ASSERT_EQ(t.parts.title.lines.size(), 1u) << c.title;
    const std::string& line = t.parts.title.lines[0];
    EXPECT_EQ(line.rfind(c.starts, 0), 0u) << line;
    EXPECT_TRUE(line.size() >= c.ends.size() && line.ends_with(c.ends)) << line;
    EXPECT_LE(t.parts.title.widths[0], t.box.w) << line;
    EXPECT_EQ(t.parts.detail.lines, std::vector<std::string>{"Needs: Shoes"});
  }
}

TEST_F(Text, ATitledRowKeepsItsTitleLargerThanItsDetail) {
  sdltest::SmallScene scene;
  Element& row = scene.Button(*scene.screen, "foodRow0", {16, 300, 328, 52}, "Burger\nHunger +35  Health −3  $5",
                              "MainPanelScript.OnClickBuyFood", "row");
  const window::ElementText t = window::LayOutElementText(fonts, row, view);
  ASSERT_TRUE(t.titled);
  EXPECT_TRUE(t.fits);
  EXPECT_EQ(t.parts.title.lines, std::vector<std::string>{"Burger"});
  EXPECT_GT(t.parts.title.pixelSize, t.parts.detail.pixelSize);
}

// The game's own layout, as built from the shipped content: every element
// lies on the screen and every text it starts with fits.
TEST_F(Text, TheGamesSceneFitsTheScreen) {
  const core::Content content = core::Content::Load(source_tree::ContentDir());
  platform::ui::Tree ui;
  app::BuildScene(ui, content, true);
  for (const Element* e : ui.All()) {
    const auto r = e->rect();
    // The 0.01 leaves room for rounding when float positions and sizes are added, as an element
    // may end exactly on the edge at 360 or 640.
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= 360.01f && r.y + r.h <= 640.01f)
        << e->name() << " lies outside the screen: " << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }
  // Adds one failure for each overflow, so a single run names every text that does not fit.
  for (const auto& o : window::FindTextOverflows(ui, fonts, view)) ADD_FAILURE() << o.element << ": " << o.text;
}

// Every requirement text the game shows when it refuses a job fits the
// game's info box.
TEST_F(Text, EveryRequirementTextFitsTheGamesInfoBox) {
  const core::Content content = core::Content::Load(source_tree::ContentDir());
  platform::ui::Tree ui;
  app::BuildScene(ui, content, false);
  game::StringData texts;
  texts.Start();
  std::vector<std::string> all = texts.jobRequirements;
  all.insert(all.end(), texts.criminalJobRequirements.begin(), texts.criminalJobRequirements.end());
  // With no texts the loop below would check nothing and still pass.
  ASSERT_FALSE(all.empty());
  // One box takes each text in turn, so all are laid out at the size and style the game gives it.
  Element& box = ui.Get("infoPanelText");
  for (const std::string& text : all) {
    box.SetText(text);
    EXPECT_TRUE(window::LayOutElementText(fonts, box, view).fits) << text;
  }
}

}  // namespace

namespace {

TEST_F(Text, ANameFieldKeepsOneLineAndShowsTheEndOfALongName) {
  sdltest::SmallScene scene;
  // 303 characters, far more than the field can show, with an ending that differs from the rest so
  // the test can tell which part is kept.
  const std::string name = std::string(300, 'm') + "Zed";
  scene.input->SetText(name);
  const window::ElementText t = window::LayOutElementText(fonts, *scene.input, view);
  ASSERT_EQ(t.block.lines.size(), 1u);
  const std::string& shown = t.block.lines[0];
  EXPECT_LE(Width(fonts, t.block, shown), t.box.w);
  // The character cut off just before the shown part is an m. Putting it back must overflow the
  // box, or the field could have shown more.
  EXPECT_GT(Width(fonts, t.block, "m" + shown), t.box.w) << "as much of the end as fits";
  EXPECT_EQ(shown.substr(shown.size() - 3), "Zed");
  // A line break set by a script shows as a space, on the same line.
  scene.input->SetText("Al\nEx");
  EXPECT_EQ(window::LayOutElementText(fonts, *scene.input, view).block.lines, std::vector<std::string>{"Al Ex"});
}

}  // namespace
