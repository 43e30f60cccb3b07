// The feedback line is read together with the readouts, so it must never lie
// over them: after every kind of press that shows it, on every screen that
// shows it, its rectangle (as the driver's `rect` reports it) overlaps no
// visible readout label or bar, no title, no control other than the one
// pressed and not the message box; every title keeps its words; and the
// window draws it inside that rectangle.
#include <unistd.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/Driver.h"
#include "app/window/Offscreen.h"
#include "app/window/Window.h"
#include "tools/source_tree.h"

namespace {

using platform::ui::Element;
using platform::ui::Kind;

// Holds the four numbers of a `rect` answer in their order. The pixel check compares them directly
// with pixel positions, so they must be in the window's pixels.
struct Box {
  double x = 0, y = 0, w = 0, h = 0;
};

// The comparisons are strict, so boxes that only share an edge do not overlap: with a from 0 to 10
// and b starting at x = 10, 10 < 10 is false.
bool Overlap(const Box& a, const Box& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A readout: a label or bar of a readout group, "<group>.<field>" with the group "...PanelInfo".
bool IsReadout(const Element& e) {
  // For "topPanelInfo.cashCaption" the group is "topPanelInfo", which ends as required. Without
  // the npos test a name with no dot would be taken whole, and a group's own element could pass
  // for a field.
  const auto dot = e.name().find('.');
  return dot != std::string::npos && e.name().substr(0, dot).ends_with("PanelInfo") &&
         (e.kind() == Kind::Label || e.kind() == Kind::Image);
}

struct Case {
  const char* what;
  std::vector<const char*> before;  // after a new character with money to spend
  // Used three ways: sent after "press ", asked for with `rect`, and compared with what a
  // binding's Describe() returns. It must therefore be spelled exactly as Describe() spells it,
  // with one space before the argument.
  const char* press;                // handler and argument
};

// Each row starts from its own new game, so it must list every step it depends on and can rely on
// no other row. The withdrawal, for one, first deposits 100 and then types 40, so that the account
// covers it.
const std::vector<Case> kCases = {
    {"office job, first row",
     {"press GameManager.OnClickJobs", "press JobsPanelScript.OnClickJobs"},
     "JobsPanelScript.OnClickJob1"},
    {"office job, a middle row",
     {"press GameManager.OnClickItems", "press ItemsPanelScript.OnClickTransport", "press ItemsPanelScript.OnClickBuyTransport 1",
      "wait 3", "press ItemsPanelScript.OnClickBack transportPanel", "press GameManager.OnClickJobs",
      "press JobsPanelScript.OnClickJobs"},
     "JobsPanelScript.OnClickJob2"},
    {"criminal job",
     {"press GameManager.OnClickItems", "press ItemsPanelScript.OnClickTransport", "press ItemsPanelScript.OnClickBuyTransport 1",
      "wait 3", "press ItemsPanelScript.OnClickBack transportPanel", "press ItemsPanelScript.OnClickWeapons",
      "press ItemsPanelScript.OnClickBuyWeapon 0", "wait 3", "press ItemsPanelScript.OnClickBack weaponsPanel",
      "press GameManager.OnClickEducation", "press SkillsPanelScript.OnClickCriminalSkills",
      "press SkillsPanelScript.OnClickUnlockCriminalSkills 0", "wait 3", "press SkillsPanelScript.OnClickBack criminalSkillsPanel",
      "press GameManager.OnClickJobs", "press JobsPanelScript.OnClickCriminalJobs"},
     "JobsPanelScript.OnClickCriminalJob1"},
    {"food, first row", {"press MainPanelScript.OnClickHunger"}, "MainPanelScript.OnClickBuyFood 0"},
    {"food, last row", {"press MainPanelScript.OnClickHunger"}, "MainPanelScript.OnClickBuyFood 4"},
    {"medicine, first row", {"press MainPanelScript.OnClickHealth"}, "MainPanelScript.OnClickBuyMedicine 0"},
    {"medicine, last row", {"press MainPanelScript.OnClickHealth"}, "MainPanelScript.OnClickBuyMedicine 4"},
    {"bank deposit",
     {"press GameManager.OnClickJobs", "press JobsPanelScript.OnClickBank", "type inputFieldText 100"},
     "JobsPanelScript.OnClickDeposit"},
    {"bank withdrawal",
     {"press GameManager.OnClickJobs", "press JobsPanelScript.OnClickBank", "type inputFieldText 100",
      "press JobsPanelScript.OnClickDeposit", "wait 2", "type inputFieldText 40"},
     "JobsPanelScript.OnClickWithdraw"},
    {"lodging", {"press GameManager.OnClickItems", "press ItemsPanelScript.OnClickLodging"}, "ItemsPanelScript.OnClickBuyLodging 1"},
    {"transport, a middle row",
     {"press GameManager.OnClickItems", "press ItemsPanelScript.OnClickTransport"},
     "ItemsPanelScript.OnClickBuyTransport 2"},
    {"transport, the last row",
     {"press GameManager.OnClickItems", "press ItemsPanelScript.OnClickTransport"},
     "ItemsPanelScript.OnClickBuyTransport 6"},
    {"weapon", {"press GameManager.OnClickItems", "press ItemsPanelScript.OnClickWeapons"}, "ItemsPanelScript.OnClickBuyWeapon 0"},
    {"education",
     {"press GameManager.OnClickEducation", "press SkillsPanelScript.OnClickEducation"},
     "SkillsPanelScript.OnClickUnlockEducationSkills 0"},
    {"criminal skill",
     {"press GameManager.OnClickEducation", "press SkillsPanelScript.OnClickCriminalSkills"},
     "SkillsPanelScript.OnClickUnlockCriminalSkills 0"},
    {"special skill",
     {"press GameManager.OnClickEducation", "press SkillsPanelScript.OnClickSpecialSkills"},
     "SkillsPanelScript.OnClickUnlockSpecialSkills 0"},
};

class FeedbackPlace : public ::testing::Test {
 protected:
  // The process id in the folder's name keeps test processes running at the same time from sharing
  // a store.
  FeedbackPlace()
      : dir_(std::filesystem::temp_directory_path() / ("lifesim_feedback_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_);
  }
  ~FeedbackPlace() override { std::filesystem::remove_all(dir_); }

  // A fresh game on its own store: a new character, past the tutorial, with money.
  app::Driver& NewGame() {
    // The old driver has to go before its store is deleted. Assigning the new one would not do
    // that in time: make_unique builds the new driver first, and only then is the old one
    // destroyed.
    driver_.reset();
    std::filesystem::remove_all(dir_ / "store.db");
    driver_ = std::make_unique<app::Driver>(
        app::Driver::Options{(dir_ / "store.db").string(), source_tree::ContentDir(),
                             [](app::Game&, const app::Covering&, const std::string&) { return ""; }, window::kDefaultScale});
    for (const char* line : {"type nameText Maya", "press GameManager.OnClickChooseAvatar 2", "press GameManager.OnClickProceed"}) {
      Do(line);
    }
    while (driver_->Handle("visible tutorialPanel") == "true") Do("press Tutorial.OnClick");
    Do("call GameManager.PurchaseCoins 1000000");
    Do("wait 6");
    return *driver_;
  }
  // ASSERT_EQ needs a function that returns void, and it leaves only this function: the failure is
  // recorded, but the caller goes on with its next step.
  void Do(const std::string& line) { ASSERT_EQ(driver_->Handle(line), "\"ok\"") << line; }
  Box RectOf(const std::string& what) {
    const auto answer = nlohmann::json::parse(driver_->Handle("rect " + what));
    // ADD_FAILURE is used because an ASSERT cannot stand in a function that returns a value. The
    // empty box returned then seldom overlaps anything, so it is this failure that makes the test
    // fail.
    if (!answer.is_array()) {
      ADD_FAILURE() << "rect " << what << " answered " << answer.dump();
      return {};
    }
    return {answer[0].get<double>(), answer[1].get<double>(), answer[2].get<double>(), answer[3].get<double>()};
  }

  std::filesystem::path dir_;
  std::unique_ptr<app::Driver> driver_;
};

TEST_F(FeedbackPlace, TheLineCoversNoReadoutNoOtherControlAndNotTheMessageBox) {
  window::Offscreen offscreen{window::kDefaultWindowWidth, window::kDefaultWindowHeight, source_tree::AssetsDir()};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    NewGame();
    for (const char* line : c.before) Do(line);
    // This tree belongs to the driver NewGame has just made. The next case destroys that driver,
    // so neither the reference nor the element pointers below may be kept beyond this pass of the
    // loop.
    auto& ui = driver_->game().ui();
    // The words are copied before the press, to be compared after it. Hidden titles are taken too,
    // since visibility is not asked here.
    std::vector<std::pair<const Element*, std::string>> titles;
    for (const Element* e : ui.All()) {
      if (e->style().rfind("title", 0) == 0) titles.emplace_back(e, e->text());
    }
    Do(std::string("press ") + c.press);
    // If the line did not show, the checks below would mean nothing. This ends the whole test, so
    // the cases after it are not run.
    ASSERT_TRUE(ui.Get("feedbackText").visible());
    const Box line = RectOf("feedbackText");
    const Box pressed = RectOf(c.press);

    int checked = 0;
    for (const Element* e : ui.All()) {
      if (!e->visible() || e->name() == "feedbackText") continue;
      const bool control = e->kind() == Kind::Button || e->kind() == Kind::Input;
      const bool title = e->style().rfind("title", 0) == 0;
      if (!control && !IsReadout(*e) && !title) continue;
      // The pressed row and what lies on it.
      const Element* row = e;
      while (row && !(row->binding() && row->binding()->Describe() == c.press)) row = row->parent();
      if (row) continue;
      ++checked;
      EXPECT_FALSE(Overlap(line, RectOf(e->name()))) << "the line covers " << e->name();
    }
    // Guards against an empty pass: if the filters above let nothing through, no overlap would
    // ever be found.
    EXPECT_GT(checked, 3);
    // Every title keeps its words while the line shows.
    for (const auto& [e, text] : titles) EXPECT_EQ(e->text(), text) << e->name();
    // The loop skipped the pressed control, so it is checked here by itself.
    EXPECT_FALSE(Overlap(line, pressed)) << "the line covers the button pressed";
    // Asked for by name because the loop passes over hidden elements, and the place must be free
    // even while the box is not showing.
    EXPECT_FALSE(Overlap(line, RectOf("infoPanel"))) << "the line lies where the message box shows";

    // The window draws the line inside that rectangle: every pixel it
    // changes lies in it, and it changes some.
    auto snap = [&] {
      // Rows are found by pitch, which may be wider than the picture, and copied without the
      // padding, so that pixel (x, y) lies at y * width + x as the comparison below expects.
      const SDL_Surface& s = offscreen.Draw(ui);
      std::vector<Uint32> pixels;
      for (int y = 0; y < s.h; ++y) {
        const auto* r = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
        pixels.insert(pixels.end(), r, r + s.w);
      }
      return pixels;
    };
    const auto with = snap();
    // No command runs between the two drawings, so the pixels that differ are the line's own.
    ui.Get("feedbackText").Hide();
    const auto without = snap();
    ui.Get("feedbackText").Show();
    int drawn = 0, outside = 0;
    for (int y = 0; y < window::kDefaultWindowHeight; ++y) {
      for (int x = 0; x < window::kDefaultWindowWidth; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * window::kDefaultWindowWidth + static_cast<std::size_t>(x);
        if (with[i] == without[i]) continue;
        ++drawn;
        // Pixel x spans x to x + 1 and counts as outside only when it lies wholly beyond an edge.
        // With the left edge at 10.5, pixel 10 is accepted, as 11 < 10.5 is false, and pixel 9 is
        // not.
        if (x + 1 < line.x || x > line.x + line.w || y + 1 < line.y || y > line.y + line.h) ++outside;
      }
    }
    // Without this, a line that was not drawn at all would pass the next check with no pixels
    // outside.
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(outside, 0) << "pixels drawn outside the line's rectangle";
  }
}

}  // namespace
