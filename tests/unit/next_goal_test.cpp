// The main screen's next-goal line: worked out from the job table and the
// catalogue, it names the cheapest way to a job not open yet, never a need
// already met, and follows every press.
#include <gtest/gtest.h>

#include "screens/JobLocks.h"
#include "screens/NextGoal.h"
#include "tests/unit/game_fixture.h"

namespace {

using screens::Owned;
using screens::Requirement;

std::vector<int> core::Data::*FlagsOf(Owned kind) {
  switch (kind) {
    case Owned::Transport: return &core::Data::transport;
    case Owned::Lodging: return &core::Data::lodging;
    case Owned::Weapon: return &core::Data::weapon;
    case Owned::Education: return &core::Data::educationSkills;
    case Owned::CriminalSkill: return &core::Data::criminalSkills;
    case Owned::SpecialSkill: return &core::Data::specialSkills;
  }
  return &core::Data::transport;
}

class NextGoalTest : public ::testing::Test {
 protected:
  NextGoalTest() : record(store, content.lengths) {}

  void OwnEverything() {
    for (Owned kind : {Owned::Transport, Owned::Lodging, Owned::Weapon, Owned::Education, Owned::CriminalSkill,
                       Owned::SpecialSkill}) {
      for (int& flag : record.*FlagsOf(kind)) flag = 1;
    }
  }
  void Set(const Requirement& r, int value) { (record.*FlagsOf(r.kind))[static_cast<std::size_t>(r.index)] = value; }
  screens::NextGoal Goal() const { return screens::FindNextGoal(content, record); }
  std::string Text() const { return screens::GoalText(content, Goal()); }

  const core::Content& content = lifetest::TestContent();
  platform::MemoryPrefStore store;
  core::Data record;
};

// Over the whole job table: with everything owned but one need of a job,
// the line names that need and its price, and the best-paid job it opens.
TEST_F(NextGoalTest, OneMissingNeedOfAnyJobIsNamedWithItsPrice) {
  std::vector<std::pair<bool, const screens::JobRow*>> jobs;
  for (const auto& row : screens::OfficeJobs()) jobs.push_back({true, &row});
  for (const auto& row : screens::CriminalJobs()) jobs.push_back({false, &row});
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    for (const Requirement& need : jobs[j].second->needs) {
      SCOPED_TRACE((jobs[j].first ? "office job " : "criminal job ") + std::to_string(j % 12 + 1) + " without " +
                   screens::ItemName(content, need));
      OwnEverything();
      Set(need, 0);
      record.cash = 3;
      const auto goal = Goal();
      ASSERT_EQ(goal.kind, screens::NextGoal::Kind::Job);
      ASSERT_EQ(goal.steps, std::vector<Requirement>{need});
      const long long price = screens::PriceOf(content.catalogue, need);
      EXPECT_EQ(goal.price, price);
      EXPECT_EQ(goal.toGo, std::max(0LL, price - 3));
      const auto& aimed = goal.office ? screens::OfficeJobs()[static_cast<std::size_t>(goal.job - 1)]
                                      : screens::CriminalJobs()[static_cast<std::size_t>(goal.job - 1)];
      // The job aimed at needs it, and no job that needs it pays more.
      EXPECT_NE(std::find(aimed.needs.begin(), aimed.needs.end(), need), aimed.needs.end());
      for (const auto& [office, row] : jobs) {
        if (std::find(row->needs.begin(), row->needs.end(), need) != row->needs.end()) {
          EXPECT_LE(row->pay, aimed.pay);
        }
      }
      const std::string text = Text();
      EXPECT_NE(text.find("Next: " + screens::ItemName(content, need) + ", $" + std::to_string(price) + " \u2014"),
                std::string::npos)
          << text;
    }
  }
}

TEST_F(NextGoalTest, TheLineSaysWhatToGetFirstAndWhatItStillCosts) {
  struct Case {
    const char* name;
    std::vector<Requirement> owned;  // on a new life
    int cash;
    const char* line;
  };
  const Requirement shoes{Owned::Transport, 1}, maths{Owned::Education, 0};
  const Requirement knife{Owned::Weapon, 0}, pickpocket{Owned::CriminalSkill, 0};
  const Case cases[] = {
      {"a new life aims at the shoe shiner", {}, 5, "Next: Shoes, $10 \u2014 then Shoe Shiner pays $5 a day \u00b7 $5 to go"},
      {"enough cash says so", {}, 12, "Next: Shoes, $10 \u2014 then Shoe Shiner pays $5 a day \u00b7 you have the cash"},
      {"cash below zero counts in full", {}, -4, "Next: Shoes, $10 \u2014 then Shoe Shiner pays $5 a day \u00b7 $14 to go"},
      {"the last need is named alone", {shoes, maths}, 45, "Next: Rent Basement, $40 \u2014 then Cashier pays $20 a day \u00b7 you have the cash"},
      // With pickpocketing open, renting the basement for the cashier's $20 is
      // no step forward; the courier needs it too, but its cheaper basement comes last.
      {"a rented lodging comes last, and a worse job needing one waits",
       {shoes, knife, pickpocket},
       0,
       "Next: Basic Mathematics, $50 \u2014 then 2 more for Courier, which pays $50 a day \u00b7 $50 to go"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record.Reset();
    for (const auto& r : c.owned) Set(r, 1);
    record.cash = c.cash;
    EXPECT_EQ(Text(), c.line);
  }
}

TEST_F(NextGoalTest, DegreesComeInTheirOrderAndCountTowardTheCost) {
  OwnEverything();
  for (int degree = 0; degree < 5; ++degree) Set({Owned::Education, degree}, 0);
  const auto goal = Goal();
  // Every job that needs a degree is closed; the cheapest way in starts with the first degree.
  ASSERT_EQ(goal.kind, screens::NextGoal::Kind::Job);
  EXPECT_EQ(goal.steps.front(), (Requirement{Owned::Education, 0}));
  for (std::size_t i = 1; i < goal.steps.size(); ++i) {
    if (goal.steps[i].kind == Owned::Education && goal.steps[i - 1].kind == Owned::Education) {
      EXPECT_LT(goal.steps[i - 1].index, goal.steps[i].index);
    }
  }
  // A later degree owned without an earlier one still waits for it.
  OwnEverything();
  Set({Owned::Education, 1}, 0);
  EXPECT_EQ(Goal().steps, (std::vector<Requirement>{{Owned::Education, 1}}));
}

TEST_F(NextGoalTest, OnceEveryJobIsOpenItSaysWhatIsLeftToOwn) {
  OwnEverything();
  Set({Owned::Weapon, 2}, 0);  // the brass knuckles: no job needs them
  record.cash = 10;
  EXPECT_EQ(Text(), "Every job is open. Last thing to own: Brass Knuckles, $50 \u00b7 $40 to go");
  Set({Owned::Lodging, 5}, 0);  // the mansion closes the CEO again
  EXPECT_EQ(Goal().kind, screens::NextGoal::Kind::Job);
  Set({Owned::Lodging, 5}, 1);
  record.cash = 60;
  EXPECT_EQ(Text(), "Every job is open. Last thing to own: Brass Knuckles, $50 \u00b7 you have the cash");
  Set({Owned::Weapon, 2}, 1);
  EXPECT_EQ(Text(), "Every job is open and you own everything there is");
}

// On the main screen the line follows every press that changes it.
class NextGoalOnScreen : public lifetest::GameTest {};

TEST_F(NextGoalOnScreen, TheMainScreenShowsTheLineAfterEachPress) {
  store.SetString("Name", "Alex");
  store.SetInt("Cash", 12);
  Boot();
  EXPECT_EQ(ui("nextGoalText").text(), "Next: Shoes, $10 \u2014 then Shoe Shiner pays $5 a day \u00b7 you have the cash");
  MustPress("GameManager.OnClickItems");
  MustPress("ItemsPanelScript.OnClickTransport");
  MustPress("ItemsPanelScript.OnClickBuyTransport", "1");
  MustPress("ItemsPanelScript.OnClickBack", "transportPanel");
  MustPress("GameManager.OnClickMain");
  EXPECT_EQ(ui("nextGoalText").text(),
            "Next: Knife, $30 \u2014 then 1 more for Pickpocket, which pays $30 a day \u00b7 $28 to go");
  // A death and a revival start the line again from the new life.
  MustCall("GameManager.Die", "0");
  MustCall("GameManager.RewardUser");
  EXPECT_EQ(ui("nextGoalText").text(), "Next: Shoes, $10 \u2014 then Shoe Shiner pays $5 a day \u00b7 $5 to go");
}

// Eat and Heal on the job lists open the shops in one press, and the shop's
// back button comes back to the list with what was bought.
TEST_F(NextGoalOnScreen, EatAndHealAreOnePressFromTheJobLists) {
  store.SetString("Name", "Alex");
  store.SetInt("Cash", 50);
  store.SetInt("Hunger", 100);
  Boot();
  for (const char* list : {"officeJobsPanel", "criminalJobsPanel"}) {
    SCOPED_TRACE(list);
    MustPress("GameManager.OnClickJobs");
    MustPress(std::string(list) == "officeJobsPanel" ? "JobsPanelScript.OnClickJobs" : "JobsPanelScript.OnClickCriminalJobs");
    MustPress("MainPanelScript.OnClickEatFrom", list);
    EXPECT_TRUE(Visible("hungerPanel"));
    EXPECT_FALSE(Visible(list));
    MustPress("MainPanelScript.OnClickBuyFood", "0");
    MustPress("MainPanelScript.OnClickBack", "hungerPanel");
    EXPECT_TRUE(Visible(list));
    EXPECT_FALSE(Visible("topPanel"));
    const std::string info = std::string(list) == "officeJobsPanel" ? "officeJobsPanelInfo" : "criminalJobsPanelInfo";
    EXPECT_EQ(ui(info + ".hungerText").text(), std::to_string(store.GetInt("Hunger", 0)) + " / 150");
    MustPress("MainPanelScript.OnClickHealFrom", list);
    EXPECT_TRUE(Visible("healthPanel"));
    MustPress("MainPanelScript.OnClickBack", "healthPanel");
    EXPECT_TRUE(Visible(list));
    MustPress("JobsPanelScript.OnClickBack", list);
  }
  // From the main screen the shops still go back to the main screen.
  MustPress("GameManager.OnClickMain");
  MustPress("MainPanelScript.OnClickHunger");
  MustPress("MainPanelScript.OnClickBack", "hungerPanel");
  EXPECT_TRUE(Visible("mainPanel"));
  EXPECT_TRUE(Visible("topPanel"));
}

}  // namespace
