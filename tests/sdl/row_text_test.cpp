// The job rows and the life story's rows read at the default window size,
// with or without the advert banner's strip: no text drawn below the
// smallest readable size, nothing outside its box, every job row of a
// screen at the same sizes, and a list of needs too long for its line
// naming what fits and how many more.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/core/Scene.h"
#include "app/window/TextCheck.h"
#include "app/window/Window.h"
#include "core/Content.h"
#include "screens/JobLocks.h"

namespace {

using platform::ui::Element;
using window::Fonts;
using window::View;

// The smallest readable size of a row's text, in logical units.
constexpr float kFloor = 11;

const core::Content& TestContent() {
  static const core::Content content = core::Content::Load(std::string(LIFESIM_SOURCE_DIR) + "/tests/content");
  return content;
}

// The default window, and the same window with a banner's strip above the game.
const View kPlain{window::kDefaultWindowWidth, window::kDefaultWindowHeight};
const View kWithBanner{window::kDefaultWindowWidth, window::kDefaultWindowHeight, {50, 0}};

enum class Look { Open, NothingOwned };

struct RowCase {
  const char* what;
  const char* prefix;  // "officeJob"
  const View* view;
  Look look;
};

const RowCase kRowCases[] = {
    {"office, open", "officeJob", &kPlain, Look::Open},
    {"office, nothing owned", "officeJob", &kPlain, Look::NothingOwned},
    {"office, nothing owned, banner", "officeJob", &kWithBanner, Look::NothingOwned},
    {"office, open, banner", "officeJob", &kWithBanner, Look::Open},
    {"criminal, open", "criminalJob", &kPlain, Look::Open},
    {"criminal, nothing owned", "criminalJob", &kPlain, Look::NothingOwned},
    {"criminal, nothing owned, banner", "criminalJob", &kWithBanner, Look::NothingOwned},
};

class RowText : public ::testing::Test {
 protected:
  Fonts fonts;
};

// Every line of a block lies inside the text box, at no less than the floor.
void ExpectReadableInside(const window::TextBlock& block, const window::ElementText& t, const View& view,
                          const std::string& where) {
  EXPECT_GE(block.pixelSize, static_cast<int>(std::floor(view.Px(kFloor)))) << where;
  for (std::size_t i = 0; i < block.lines.size(); ++i) {
    EXPECT_LE(block.widths[i], t.box.w) << where << ": " << block.lines[i];
  }
}

TEST_F(RowText, EveryJobRowReadsAtOneSizeInsideItsBox) {
  const core::Content& content = TestContent();
  for (const RowCase& c : kRowCases) {
    platform::ui::Tree ui;
    app::BuildScene(ui, content, false);
    const bool office = std::string(c.prefix) == "officeJob";
    const auto& titles = office ? content.officeJobTitles : content.criminalJobTitles;
    std::vector<screens::JobRow> jobs;
    if (office) jobs.assign(screens::OfficeJobs().begin(), screens::OfficeJobs().end());
    if (!office) jobs.assign(screens::CriminalJobs().begin(), screens::CriminalJobs().end());
    int titleSize = 0, detailSize = 0;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      const std::string name = c.prefix + std::to_string(i + 1);
      const std::string where = std::string(c.what) + ", " + name;
      Element& row = ui.Get(name);
      // With nothing owned, every requirement is missing.
      const bool locked = c.look == Look::NothingOwned && !jobs[i].needs.empty();
      const std::vector<screens::Requirement> missing = locked ? jobs[i].needs : std::vector<screens::Requirement>{};
      row.SetText(screens::RowText(content, titles[i], jobs[i], missing));
      row.SetStyle(locked ? "row.job:locked" : "row.job");
      ui.Get(name + "Lock").SetActive(locked);

      const window::ElementText t = window::LayOutElementText(fonts, row, *c.view);
      ASSERT_TRUE(t.titled) << where;
      EXPECT_TRUE(t.fits) << where;
      const window::PixelRect rect = c.view->ToPixels(row.rect());
      EXPECT_GE(t.box.x, rect.x) << where;
      EXPECT_LE(t.box.x + t.box.w, rect.x + rect.w) << where;
      EXPECT_LE(t.parts.height, t.box.h + 1) << where << " is taller than its box";
      ExpectReadableInside(t.parts.title, t, *c.view, where);
      ExpectReadableInside(t.parts.detail, t, *c.view, where);
      ASSERT_FALSE(t.parts.detail.lines.empty()) << where;
      if (i == 0) titleSize = t.parts.title.pixelSize, detailSize = t.parts.detail.pixelSize;
      EXPECT_EQ(t.parts.title.pixelSize, titleSize) << where << ": every row of a screen at one size";
      EXPECT_EQ(t.parts.detail.pixelSize, detailSize) << where << ": every row of a screen at one size";

      if (!locked) continue;
      // The needs line names the first missing items and counts the rest.
      std::string all;
      for (const auto& line : t.parts.detail.lines) all += (all.empty() ? "" : " ") + line;
      EXPECT_EQ(all.rfind("Needs: " + screens::ItemName(content, missing.front()), 0), 0u) << where << ": " << all;
      const std::size_t plus = all.rfind(", +");
      if (office && i + 1 == jobs.size()) {
        // The last office job needs seven items: more than a line holds.
        ASSERT_NE(plus, std::string::npos) << where << " shows " << all;
        EXPECT_EQ(all.substr(all.size() - 5), " more") << where;
      }
      if (plus == std::string::npos) {
        EXPECT_EQ(all, screens::NeedsText(content, missing)) << where << ": the whole list, or what fits and a count";
      } else {
        int named = 1;
        for (std::size_t at = all.find(", "); at < plus; at = all.find(", ", at + 1)) ++named;
        EXPECT_EQ(named + std::stoi(all.substr(plus + 3)), static_cast<int>(missing.size())) << where << ": " << all;
      }
    }
  }
}

TEST_F(RowText, TheRefusalStillNamesEveryRequirement) {
  // The row's needs line is cut to its box; the text the row is given, and
  // so the driver's, names every missing item.
  const core::Content& content = TestContent();
  const screens::JobRow& ceo = screens::OfficeJobs().back();
  const std::string text = screens::RowText(content, content.officeJobTitles.back(), ceo, ceo.needs);
  for (const auto& r : ceo.needs) EXPECT_NE(text.find(screens::ItemName(content, r)), std::string::npos);
}

TEST_F(RowText, ALongNameInTheLifeStoryIsCutAtTheFloor) {
  const core::Content& content = TestContent();
  struct NameCase {
    const char* what;
    std::string text;
    bool cut;
  };
  const NameCase cases[] = {
      {"short", "Began a life as Alex", false},
      {"long", "Began a life as Maximilian Alexander Christopherson-Wolfeschlegel the Third", true},
      {"one long word", "Began a life as " + std::string(80, 'W'), true},
  };
  for (const View* view : {&kPlain, &kWithBanner}) {
    for (const NameCase& c : cases) {
      platform::ui::Tree ui;
      app::BuildScene(ui, content, false);
      // A row as the life story lays one out.
      Element& row = ui.Add(ui.Get("lifeContent"), "lifeRow0", platform::ui::Kind::Panel, {16, 100, 328, 44});
      row.SetStyle("card");
      Element& what = ui.Add(row, "lifeRow0.name", platform::ui::Kind::Label, {28, 103, 300, 22});
      what.SetText(c.text);
      what.SetStyle("row.name");
      const window::ElementText t = window::LayOutElementText(fonts, what, *view);
      EXPECT_TRUE(t.fits) << c.what;
      ExpectReadableInside(t.block, t, *view, c.what);
      EXPECT_LE(t.block.height, t.box.h + 1) << c.what;
      ASSERT_FALSE(t.block.lines.empty());
      const std::string& last = t.block.lines.back();
      const bool endsCut = last.size() >= 3 && last.substr(last.size() - 3) == "\xE2\x80\xA6";
      EXPECT_EQ(endsCut, c.cut) << c.what << " shows " << last;
      if (!c.cut) {
        EXPECT_EQ(t.block.lines, std::vector<std::string>{c.text});
      }
    }
  }
}

}  // namespace

namespace {

// The main screen's name and summary keep their type size whatever the
// values grow to: a long age, the longest names of the lists, a long name
// (cut with "…" rather than made smaller).
TEST_F(RowText, TheMainScreensValuesKeepOneTypeSize) {
  const core::Content& content = TestContent();
  platform::ui::Tree ui;
  app::BuildScene(ui, content, false);
  auto longest = [](const std::vector<std::string>& names) {
    std::string l;
    for (const auto& n : names) l = n.size() > l.size() ? n : l;
    return l;
  };
  const std::vector<std::pair<const char*, std::string>> values = {
      {"ageText", "18 Years 0 Days"},
      {"ageText", "18 Years 364 Days"},
      {"ageText", "2147483647 Years 364 Days"},
      {"educationText", longest(content.educationNames)},
      {"transportText", longest(content.transportNames)},
      {"lodgingText", longest(content.lodgingNames)},
      {"rentText", "30 days left"},
  };
  int size = 0;
  for (const auto& [name, text] : values) {
    SCOPED_TRACE(std::string(name) + " " + text);
    Element& e = ui.Get(name);
    e.SetText(text);
    const auto t = window::LayOutElementText(fonts, e, kPlain);
    if (size == 0) size = t.block.pixelSize;
    EXPECT_EQ(t.block.pixelSize, size);
  }
  Element& player = ui.Get("playerNameText");
  int nameSize = 0;
  for (const char* name : {"Al", "Alexandra Maximiliana von Habsburg-Lothringen"}) {
    player.SetText(name);
    const auto t = window::LayOutElementText(fonts, player, kPlain);
    if (nameSize == 0) nameSize = t.block.pixelSize;
    EXPECT_EQ(t.block.pixelSize, nameSize) << name;
    EXPECT_GT(nameSize, size) << "the name reads larger than the summary";
  }
}

}  // namespace
