// What a player sees of their progress: job rows that show whether they can
// be worked and what is missing, and the feedback line after each press.
#include <gtest/gtest.h>

#include "game/Feedback.h"
#include "tests/unit/game_fixture.h"

namespace {

using Flags = std::vector<int> core::Data::*;

// Names one owned thing by pointer to member, so a single case can mix arrays of the record, such
// as transport 1 with educationSkills 0. It is applied as (record().*o.array)[index], which means
// the index has to lie inside the array it is paired with.
struct Owned {
  Flags array;
  int index;
};

// One row of the table: what the life owns, which button is looked at and what it must then show.
// The prefix of row also decides which jobs sub-panel the test opens, so a new case has to keep
// the officeJob or criminalJob spelling.
struct RowCase {
  const char* name;
  std::vector<Owned> owned;  // set to 1 on a new life
  const char* row;           // the job's button
  bool locked;
  const char* detail;  // the row's second line
};

// The cases pair up around office job 3, which needs transport 1, lodging 1 and educationSkills 0.
// Owning two of them leaves "Needs: Rent Basement", owning all three turns the detail into the pay
// line, and educationSkills 1 in place of 0 still leaves Basic Mathematics missing.
const std::vector<RowCase> kRows = {
    {"job 1 is always open", {}, "officeJob1", false, "Pays $1, costs 5 health and 5 hunger"},
    {"nothing owned names every need", {}, "officeJob3", true, "Needs: Shoes, Rent Basement, Basic Mathematics"},
    {"owned needs are left out",
     {{&core::Data::transport, 1}, {&core::Data::educationSkills, 0}},
     "officeJob3",
     true,
     "Needs: Rent Basement"},
    {"every need owned opens the row",
     {{&core::Data::transport, 1}, {&core::Data::lodging, 1}, {&core::Data::educationSkills, 0}},
     "officeJob3",
     false,
     "Pays $20, costs 8 health and 8 hunger"},
    {"a later degree alone does not stand for an earlier one",
     {{&core::Data::transport, 1}, {&core::Data::lodging, 1}, {&core::Data::educationSkills, 1}},
     "officeJob3",
     true,
     "Needs: Basic Mathematics"},
    {"criminal job 5 does not need pickpocketing",
     {{&core::Data::transport, 1}, {&core::Data::weapon, 1}, {&core::Data::lodging, 2}, {&core::Data::criminalSkills, 3}},
     "criminalJob5",
     true,
     "Needs: Burglar - Thief Skills"},
    {"criminal needs in the order the job tests them",
     {},
     "criminalJob1",
     true,
     "Needs: Shoes, Knife, Pickpocket - Thief Skills"},
};

class JobRowsTest : public lifetest::GameTest {};

TEST_F(JobRowsTest, RowsShowOpenOrLockedWithWhatIsMissing) {
  for (const auto& c : kRows) {
    SCOPED_TRACE(c.name);
    // Each case starts from an emptied store and a new character, because flags set for the case
    // before would otherwise count as owned here.
    Wipe();
    Boot();
    CreateCharacter();
    // The flags go straight into the record, without buying anything, and before the sub-panel is
    // opened, since opening it is what brings the rows up to date.
    for (const auto& o : c.owned) (record().*o.array)[static_cast<std::size_t>(o.index)] = 1;
    MustPress("GameManager.OnClickJobs");
    // rfind with position 0 can match only at the start, so this is a prefix test: "officeJob3"
    // gives 0 and "criminalJob5" gives npos.
    const bool office = std::string(c.row).rfind("officeJob", 0) == 0;
    MustPress(office ? "JobsPanelScript.OnClickJobs" : "JobsPanelScript.OnClickCriminalJobs");
    const std::string text = Text(c.row);
    // Only what follows the first line break is compared, so the title line is free to change.
    // Without a break, find gives npos, npos + 1 wraps to 0 and the whole text is compared, which
    // then fails visibly.
    EXPECT_EQ(text.substr(text.find('\n') + 1), c.detail);
    EXPECT_EQ(ui(std::string(c.row) + "Lock").shown(), c.locked);
    EXPECT_EQ(ui(c.row).style(), c.locked ? "row.job:locked" : "row.job");
  }
}

// The rows follow the record each time the sub-panel is refreshed, so a
// lodging whose rent runs out during a job locks its jobs at once.
TEST_F(JobRowsTest, RentRunningOutLocksTheRowAtTheJobsRefresh) {
  Boot();
  CreateCharacter();
  auto& d = record();
  // Exactly the three needs of office job 3, so the rent is the one thing that can lock the row
  // again.
  d.transport[1] = d.lodging[1] = d.educationSkills[0] = 1;
  d.currentLodging = 1;
  // Two days of rent against two jobs of a day each: after the first the count is 1 and the row
  // stays open, after the second it is 0, the lodging is lost and the row locks.
  d.daysInRent = 2;
  MustPress("GameManager.OnClickJobs");
  MustPress("JobsPanelScript.OnClickJobs");
  EXPECT_FALSE(ui("officeJob3Lock").shown());
  MustPress("JobsPanelScript.OnClickJob3");
  EXPECT_FALSE(ui("officeJob3Lock").shown());
  MustPress("JobsPanelScript.OnClickJob3");
  EXPECT_TRUE(ui("officeJob3Lock").shown());
  EXPECT_NE(Text("officeJob3").find("Needs: Rent Basement"), std::string::npos);
  // The refusal keeps its own requirement text, in full.
  MustPress("JobsPanelScript.OnClickJob3");
  // All three needs are listed although Shoes and Basic Mathematics are still owned, where the row
  // names Rent Basement alone. The two texts are deliberately checked side by side so that neither
  // is made to follow the other.
  EXPECT_EQ(Text("infoPanelText"), "You need\nShoes\nRent Basement\nBasic Mathematics\n");
}

// A working day writes anew only the rows whose missing needs changed: a
// need met since the rows were shown opens its row at the next day, and the
// rows whose needs stayed keep their text.
TEST_F(JobRowsTest, ANeedMetSinceTheRowsWereShownShowsAtTheNextDay) {
  Boot();
  CreateCharacter();
  MustPress("GameManager.OnClickJobs");
  MustPress("JobsPanelScript.OnClickJobs");
  ASSERT_NE(Text("officeJob3").find("Needs: Shoes, Rent Basement, Basic Mathematics"), std::string::npos);
  // The count of text writes is taken after the rows are first shown. Comparing it at the end
  // tells a row that was left alone from one rewritten with the same words, which the text itself
  // could not show.
  const auto job1Written = ui("officeJob1").textReplacements();
  auto& d = record();
  // The record changes behind the panel's back, so the row can learn of it only from the refresh
  // that working job 1 brings.
  d.transport[1] = 1;
  MustPress("JobsPanelScript.OnClickJob1");
  EXPECT_NE(Text("officeJob3").find("Needs: Rent Basement, Basic Mathematics"), std::string::npos);
  d.lodging[1] = d.educationSkills[0] = 1;
  d.currentLodging = 1;
  // Ten days keep the lodging through the next job. With a count of 1 that same day would end the
  // rent and job 3 would stay locked.
  d.daysInRent = 10;
  MustPress("JobsPanelScript.OnClickJob1");
  EXPECT_EQ(Text("officeJob3").substr(Text("officeJob3").find('\n') + 1), "Pays $20, costs 8 health and 8 hunger");
  EXPECT_FALSE(ui("officeJob3Lock").shown());
  EXPECT_EQ(ui("officeJob3").style(), "row.job");
  EXPECT_EQ(ui("officeJob1").textReplacements(), job1Written) << "job 1 needs nothing, so its row stays as written";
}

// Buying transport 1 must move the mark and not add a second one, hence the check that row 0 loses
// it. The lodging row checked at the end shows that a purchase in one list leaves the other list's
// mark where it was.
TEST_F(JobRowsTest, CurrentLodgingAndTransportAreMarked) {
  Boot();
  CreateCharacter();
  EXPECT_TRUE(ui("lodgingRow0.current").shown());
  EXPECT_TRUE(ui("transportRow0.current").shown());
  record().cash = 1000;
  MustPress("GameManager.OnClickItems");
  MustPress("ItemsPanelScript.OnClickTransport");
  MustPress("ItemsPanelScript.OnClickBuyTransport", "1");
  EXPECT_FALSE(ui("transportRow0.current").shown());
  EXPECT_TRUE(ui("transportRow1.current").shown());
  EXPECT_FALSE(ui("lodgingRow1.current").shown());
}

// --- the feedback line ---

TEST(DescribeChange, NamesWhatChangedInAFixedOrder) {
  using game::Snapshot;
  struct Case {
    Snapshot before, after;
    const char* text;
  };
  // The fields run cash, bank, health, hunger, years, days, as the expected texts below show.
  const Snapshot start{5, 0, 150, 150, 18, 13};
  // A part that did not change is left out, so two equal snapshots give an empty text. When the
  // year turns, from 18 and day 364 to 19 and day 0, the age is told in place of the day. The
  // literals are broken before a digit because a hex escape swallows every hex digit after it:
  // \x92 followed directly by 6 would be read as one escape.
  const std::vector<Case> cases = {
      {start, {10, 0, 144, 144, 18, 14}, "+$5 \xC2\xB7 \xE2\x88\x92" "6 health \xC2\xB7 \xE2\x88\x92" "6 hunger \xC2\xB7 day 14"},
      {start, {0, 0, 150, 150, 18, 13}, "\xE2\x88\x92$5"},
      {start, {0, 5, 150, 150, 18, 13}, "\xE2\x88\x92$5 \xC2\xB7 +$5 bank"},
      {start, {3, 0, 147, 170, 18, 13}, "\xE2\x88\x92$2 \xC2\xB7 \xE2\x88\x92" "3 health \xC2\xB7 +20 hunger"},
      {{5, 0, 150, 150, 18, 364}, {6, 0, 145, 145, 19, 0}, "+$1 \xC2\xB7 \xE2\x88\x92" "5 health \xC2\xB7 \xE2\x88\x92" "5 hunger \xC2\xB7 age 19"},
      {start, start, ""},
      // Values at the ends of int are told without overflowing.
      {{-2147483647 - 1, 0, 0, 0, 18, 0}, {2147483647, 0, 0, 0, 18, 0}, "+$4294967295"},
  };
  // The last case has a difference of 2147483647 + 2147483648 = 4294967295, which no 32-bit int
  // holds, so the subtraction has to be done in a wider type.
  for (const auto& c : cases) EXPECT_EQ(game::DescribeChange(c.before, c.after), c.text);
}

// Every test here starts on a new life with its character already made, and reads the feedback
// through Line().
class FeedbackTest : public lifetest::GameTest {
 protected:
  void SetUp() override {
    Boot();
    CreateCharacter();
  }
  // A hidden line counts as no line, whatever text the element may still hold.
  std::string Line() { return ui("feedbackText").shown() ? Text("feedbackText") : ""; }
};

// One life runs through all the kinds of press, so each step starts from what the last one left.
// Cash goes 500, 501, 401, 399, 391, 381 and ends at 331.
TEST_F(FeedbackTest, EachKindOfPressSaysWhatItChanged) {
  auto& d = record();
  d.cash = 500;
  // Hunger and health start at 100, below the 150 of a new life, so the gains of 20 and 30 further
  // down can show in full.
  d.hunger = 100;
  d.health = 100;
  MustPress("GameManager.OnClickJobs");
  MustPress("JobsPanelScript.OnClickJobs");
  MustPress("JobsPanelScript.OnClickJob1");
  EXPECT_EQ(Line(), "+$1 \xC2\xB7 \xE2\x88\x92" "5 health \xC2\xB7 \xE2\x88\x92" "5 hunger \xC2\xB7 day 1");
  MustPress("JobsPanelScript.OnClickBack", "officeJobsPanel");

  MustPress("JobsPanelScript.OnClickBank");
  // The deposit takes its amount from this field, so it is filled before the press.
  ui("inputFieldText").SetText("100");
  MustPress("JobsPanelScript.OnClickDeposit");
  EXPECT_EQ(Line(), "\xE2\x88\x92$100 \xC2\xB7 +$100 bank");
  MustPress("JobsPanelScript.OnClickBack", "bankPanel");

  MustPress("GameManager.OnClickMain");
  MustPress("MainPanelScript.OnClickHunger");
  MustPress("MainPanelScript.OnClickBuyFood", "0");
  EXPECT_EQ(Line(), "\xE2\x88\x92$2 \xC2\xB7 \xE2\x88\x92" "4 health \xC2\xB7 +20 hunger");
  MustPress("MainPanelScript.OnClickBack", "hungerPanel");
  MustPress("MainPanelScript.OnClickHealth");
  MustPress("MainPanelScript.OnClickBuyMedicine", "1");
  EXPECT_EQ(Line(), "\xE2\x88\x92$8 \xC2\xB7 +30 health \xC2\xB7 \xE2\x88\x92" "2 hunger");
  MustPress("MainPanelScript.OnClickBack", "healthPanel");

  MustPress("GameManager.OnClickItems");
  MustPress("ItemsPanelScript.OnClickTransport");
  MustPress("ItemsPanelScript.OnClickBuyTransport", "1");
  // A purchase that brings an item names the item after the price.
  EXPECT_EQ(Line(), "\xE2\x88\x92$10 \xC2\xB7 Shoes");
  MustPress("ItemsPanelScript.OnClickBack", "transportPanel");

  MustPress("GameManager.OnClickEducation");
  MustPress("SkillsPanelScript.OnClickEducation");
  MustPress("SkillsPanelScript.OnClickUnlockEducationSkills", "0");
  EXPECT_EQ(Line(), "\xE2\x88\x92$50 \xC2\xB7 Basic Mathematics");
}

// Job 2 is refused for want of shoes. Nothing changed, so there is nothing to tell, and the reason
// stands in the message box alone.
TEST_F(FeedbackTest, ARefusedPressShowsNoLineAndTheMessageBoxIsLeftAlone) {
  MustPress("GameManager.OnClickJobs");
  MustPress("JobsPanelScript.OnClickJobs");
  MustPress("JobsPanelScript.OnClickJob2");
  EXPECT_EQ(Line(), "");
  EXPECT_EQ(Text("infoPanelText"), "You need\nShoes\n");
}

// The times matter here. The first line is fading at 1.05 seconds, when a second press replaces
// it. At 1.55 the first line's hiding step falls due while the new line is 0.5 seconds old, and
// must not hide it. After one more second the new line is 1.5 seconds old and gone.
TEST_F(FeedbackTest, TheLineFadesAndGoesByItselfAndANewerLineOutlivesAnOlderOnesSteps) {
  MustPress("GameManager.OnClickJobs");
  MustPress("JobsPanelScript.OnClickJobs");
  MustPress("JobsPanelScript.OnClickJob1");
  EXPECT_EQ(ui("feedbackText").style(), "feedback");
  Advance(1.05);
  EXPECT_EQ(ui("feedbackText").style(), "feedback:fading");
  MustPress("JobsPanelScript.OnClickJob1");
  EXPECT_EQ(ui("feedbackText").style(), "feedback");
  Advance(0.5);  // the first line's hiding step falls due here
  EXPECT_TRUE(ui("feedbackText").shown());
  EXPECT_NE(Line().find("day 2"), std::string::npos);
  Advance(1.0);
  EXPECT_FALSE(ui("feedbackText").shown());
}

// The line goes near the button pressed, but a button in the middle of the
// screen would put it over the message box: it moves out of the way.
TEST_F(FeedbackTest, TheLineNeverLiesOverTheMessageBox) {
  auto& d = record();
  d.cash = 500;
  d.health = 100;
  d.hunger = 25;  // the hospital stay costs 10 hunger: the low-hunger message shows
  MustPress("MainPanelScript.OnClickHealth");
  MustPress("MainPanelScript.OnClickBuyMedicine", "3");
  ASSERT_TRUE(ui("infoPanel").shown());
  EXPECT_EQ(Text("infoPanelText"), "Low hunger, feed yourself");
  ASSERT_TRUE(ui("feedbackText").shown());
  const auto line = ui("feedbackText").rect(), box = ui("infoPanel").rect(), row = ui("medicineRow3").rect();
  // If a change of layout moved the row above the box, the check below would hold without proving
  // anything, so the test stops here instead.
  ASSERT_GT(row.y, box.y);  // the case this test is about
  // The line has to lie wholly to one side of the box; edges that just touch are allowed.
  EXPECT_TRUE(line.y + line.h <= box.y || line.y >= box.y + box.h) << line.y;
}

TEST_F(FeedbackTest, RentRunningOutTellsWhereThePlayerLivesNow) {
  auto& d = record();
  d.lodging[1] = 1;
  d.currentLodging = 1;
  // One day left and a job that takes a day: the rent ends within the same press, so its notice
  // joins that press's changes as a second line.
  d.daysInRent = 1;
  MustPress("GameManager.OnClickJobs");
  MustPress("JobsPanelScript.OnClickJobs");
  MustPress("JobsPanelScript.OnClickJob1");
  EXPECT_EQ(Line(), "+$1 \xC2\xB7 \xE2\x88\x92" "5 health \xC2\xB7 \xE2\x88\x92" "5 hunger \xC2\xB7 day 1\n"
                    "The rent is up: you live at Park Bench now");
  // The message box stays as the rent's expiry leaves it: silent.
  EXPECT_FALSE(ui("infoPanel").shown());
  EXPECT_TRUE(ui("lodgingRow0.current").shown());
}

TEST_F(FeedbackTest, AJobThatEndsTheLifeLeavesTheLineToTheDeathPanel) {
  // Job 1 costs 5 health, which takes this life to exactly 0, and 0 is already death.
  record().health = 5;
  MustPress("GameManager.OnClickJobs");
  MustPress("JobsPanelScript.OnClickJobs");
  MustPress("JobsPanelScript.OnClickJob1");
  EXPECT_TRUE(ui("diePanel").shown());
  EXPECT_EQ(Line(), "");
}

}  // namespace
