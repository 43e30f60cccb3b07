// The skills screen: degrees strictly in order, criminal and special skills
// in any order, the checks' order and clicks, and the writes of an unlock.
#include <climits>

#include "tests/unit/shops_fixture.h"

namespace shops_test {
namespace {

// The names one skill panel goes by, so that a single table of cases can drive all three panels.
// They are looked up as exact strings, so each must match the game's own spelling.
struct Kind {
  const char* open;    // the opening handler
  const char* panel;   // the sub-panel
  const char* info;    // its readout group
  const char* unlock;  // the unlocking handler
  const char* list;    // the controller's list
  const char* key;     // the flags' key prefix
};

const Kind kEducation{"SkillsPanelScript.OnClickEducation", "educationPanel", "educationPanelInfo",
                      "SkillsPanelScript.OnClickUnlockEducationSkills", "educationContent", "EducationSkills"};
const Kind kCriminal{"SkillsPanelScript.OnClickCriminalSkills", "criminalSkillsPanel", "criminalSkillsPanelInfo",
                     "SkillsPanelScript.OnClickUnlockCriminalSkills", "crimminalSkillsContent", "CriminalSkills"};
const Kind kSpecial{"SkillsPanelScript.OnClickSpecialSkills", "specialSkillsPanel", "specialSkillsPanelInfo",
                    "SkillsPanelScript.OnClickUnlockSpecialSkills", "specialSkillsContent", "SpecialSkills"};

class Skills : public ShopsTest {
 protected:
  // Starts a new life in the given panel. The store is wiped first, so cases run in a loop don't
  // inherit each other's flags, and the case's values are written before Start, because the game
  // has to find them when it boots. All three panels are reached through the main education
  // button. Forget comes last, so that logs, clicks and writes cover only what the test does next.
  void StartInPanel(const Kind& kind, std::vector<std::pair<std::string, int>> saved) {
    NewStore();
    SaveLife();
    for (const auto& [key, value] : saved) store.SetInt(key, value);
    Start();
    Press("GameManager.OnClickEducation");
    Press(kind.open);
    Forget();
  }
};

struct RefusalCase {
  const char* what;
  Kind kind;
  int num;
  std::vector<std::pair<std::string, int>> saved;
  // The one line expected in the log, while message is the text the player sees in the info panel.
  const char* line;
  const char* message;
  int clicks;
};

// The owned check comes first, then the order of degrees, then the price;
// only the last of the three refusals clicks.
TEST_F(Skills, RefusalsComeInTheirOrderAndChangeNothing) {
  // The first case would fail on price too, with a cash of 0, but the order of degrees is reported
  // because it is checked earlier. Degree 4 with only degree 0 missing shows that every earlier
  // degree counts, not just the one before. The last three cases sit one below the price: 49 of
  // 50, 299 of 300 and 199 of 200.
  const RefusalCase cases[] = {
      {"degree 2 with degree 1 missing and too little cash", kEducation, 2, {{"EducationSkills0", 1}, {"Cash", 0}},
       "complete earlier degrees first", "Complete the earlier degrees first", 0},
      {"degree 1 with degree 0 missing", kEducation, 1, {{"Cash", 100000}}, "complete earlier degrees first",
       "Complete the earlier degrees first", 0},
      {"degree 4 with only degree 0 missing", kEducation, 4,
       {{"EducationSkills1", 1}, {"EducationSkills2", 1}, {"EducationSkills3", 1}, {"Cash", 100000}},
       "complete earlier degrees first", "Complete the earlier degrees first", 0},
      {"an unlocked degree with earlier ones missing", kEducation, 2, {{"EducationSkills2", 1}, {"Cash", 100000}},
       "already unlocked", "You've already unlocked it", 0},
      {"an unlocked criminal skill", kCriminal, 4, {{"CriminalSkills4", 1}, {"Cash", 100000}}, "already unlocked",
       "You've already unlocked it", 0},
      {"degree 0 one short", kEducation, 0, {{"Cash", 49}}, "not enough cash", "Not enough cash", 1},
      {"degree 1 in order but one short", kEducation, 1, {{"EducationSkills0", 1}, {"Cash", 299}}, "not enough cash",
       "Not enough cash", 1},
      {"a special skill one short", kSpecial, 0, {{"Cash", 199}}, "not enough cash", "Not enough cash", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartInPanel(c.kind, c.saved);
    const int cashBefore = Life().cash;
    const int educationBefore = Life().currentEducation;
    Press(c.kind.unlock, std::to_string(c.num));
    // The whole log is compared, so a second refusal line after the first would fail the test.
    EXPECT_EQ(logs, std::vector<std::string>{c.line});
    EXPECT_EQ(Text("infoPanelText"), c.message);
    EXPECT_TRUE(El("infoPanel").shown());
    EXPECT_EQ(Clicks(), c.clicks);
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(Life().cash, cashBefore);
    EXPECT_EQ(Life().currentEducation, educationBefore);
  }
}

struct UnlockCase {
  const char* what;
  Kind kind;
  int num;
  std::vector<std::pair<std::string, int>> saved;
  std::vector<std::string> writes;
  // It stays at -1 for criminal and special skills, since those lives have no degree and such an
  // unlock leaves the education alone.
  int education;  // afterwards
};

TEST_F(Skills, AnUnlockWritesCashThenTheEducationThenTheFlag) {
  // Cash equal to the price is enough: degree 2 takes 1200 to 0 and criminal skill 3 takes 1500 to
  // 0. Special skill 5 costs 40000, which leaves 10000 of 50000. Only degrees write
  // CurrentEducation, so the other kinds make two writes instead of three.
  const UnlockCase cases[] = {
      {"degree 0 in a new life", kEducation, 0, {{"Cash", 1000}}, {"Cash=950", "CurrentEducation=0", "EducationSkills0=1"},
       0},
      {"degree 2 after 0 and 1", kEducation, 2, {{"Cash", 1200}, {"EducationSkills0", 1}, {"EducationSkills1", 1},
       {"CurrentEducation", 1}}, {"Cash=0", "CurrentEducation=2", "EducationSkills2=1"}, 2},
      // Any earlier flag other than 0 counts as done.
      {"degree 1 after a damaged flag", kEducation, 1, {{"Cash", 1000}, {"EducationSkills0", 7}},
       {"Cash=700", "CurrentEducation=1", "EducationSkills1=1"}, 1},
      {"criminal skill 3 with 0 to 2 locked", kCriminal, 3, {{"Cash", 1500}}, {"Cash=0", "CriminalSkills3=1"}, -1},
      {"special skill 5 alone", kSpecial, 5, {{"Cash", 50000}}, {"Cash=10000", "SpecialSkills5=1"}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartInPanel(c.kind, c.saved);
    // The row in the list is the skill's number. Seeing the cross first proves that the tick below
    // comes from this unlock and not from the saved life.
    ASSERT_EQ(Icon(c.kind.list, c.num), "cross");
    Press(c.kind.unlock, std::to_string(c.num));
    // The comparison includes the order of the writes, oldest first, as the store's journal kept
    // them during the event.
    EXPECT_EQ(writes, c.writes);
    EXPECT_EQ(Icon(c.kind.list, c.num), "tick");
    EXPECT_EQ(Life().currentEducation, c.education);
    EXPECT_EQ(Text(std::string(c.kind.info) + ".cashText"), std::to_string(Life().cash));
    // An unlock shows no message of its own.
    EXPECT_FALSE(El("infoPanel").shown());
    EXPECT_TRUE(AskedForAdvert());
    EXPECT_EQ(Clicks(), 1);
  }
}

TEST_F(Skills, TheMainScreenShowsTheDegreeJustUnlocked) {
  StartInPanel(kEducation, {{"Cash", 1000}});
  Press(kEducation.unlock, "0");
  // Press fails on a button that can't be clicked at that moment, so the test has to take the
  // player's way out: back to the skills screen, then to the main one.
  Press("SkillsPanelScript.OnClickBack", "educationPanel");
  Press("GameManager.OnClickMain");
  EXPECT_EQ(Text("educationText"), "Basic Mathematics");
}

TEST_F(Skills, UnlocksAndTicksSurviveClosingTheApp) {
  StartInPanel(kEducation, {{"Cash", 100000}});
  Press(kEducation.unlock, "0");
  Press(kEducation.unlock, "1");
  Press("SkillsPanelScript.OnClickBack", "educationPanel");
  Press(kCriminal.open);
  Press(kCriminal.unlock, "5");
  Press("SkillsPanelScript.OnClickBack", "criminalSkillsPanel");
  Press(kSpecial.open);
  Press(kSpecial.unlock, "2");
  // Restart reopens the game on the same store, so everything checked from here on was read back
  // from saved values.
  Restart();
  // The index is the skill's number, with five degrees and six skills in each other list.
  EXPECT_EQ(Life().educationSkills, (std::vector<int>{1, 1, 0, 0, 0}));
  EXPECT_EQ(Life().criminalSkills, (std::vector<int>{0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(Life().specialSkills, (std::vector<int>{0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(Life().currentEducation, 1);
  // No panel has been opened since the restart, so the icons are already set when the game starts
  // and don't wait for the player to open the list.
  EXPECT_EQ(Icon("educationContent", 1), "tick");
  EXPECT_EQ(Icon("educationContent", 2), "cross");
  EXPECT_EQ(Icon("crimminalSkillsContent", 5), "tick");
  EXPECT_EQ(Icon("specialSkillsContent", 2), "tick");
  EXPECT_EQ(Text("educationText"), "Study at School");
  // And an unlocked one is still refused as unlocked.
  Press("GameManager.OnClickEducation");
  Press(kEducation.open);
  Forget();
  Press(kEducation.unlock, "1");
  EXPECT_EQ(logs, std::vector<std::string>{"already unlocked"});
}

TEST_F(Skills, OnlyThePanelsCashLabelChangesUntilThePlayerGoesBack) {
  StartInPanel(kCriminal, {{"Cash", 1000}, {"BankCash", 20}});
  EXPECT_EQ(Text("criminalSkillsPanelInfo.cashText"), "1000");
  EXPECT_EQ(Text("criminalSkillsPanelInfo.bankCashText"), "20");
  EXPECT_FALSE(El("skillsPanel").shown());
  EXPECT_FALSE(El("topPanel").shown());
  const std::string topCash = Text("topPanelInfo.cashText");
  // Changes the record behind the screen's back, so that a label which is redrawn can be told from
  // one which is not.
  Life().bankCash = 555;
  Press(kCriminal.unlock, "0");
  // The unlock costs 40 and redraws this label alone. The bank label beside it still shows 20,
  // although the record now holds 555, and the hidden top bar keeps its old cash.
  EXPECT_EQ(Text("criminalSkillsPanelInfo.cashText"), "960");
  EXPECT_EQ(Text("criminalSkillsPanelInfo.bankCashText"), "20");
  EXPECT_EQ(Text("topPanelInfo.cashText"), topCash);
  Forget();
  Press("SkillsPanelScript.OnClickBack", "criminalSkillsPanel");
  EXPECT_FALSE(El("criminalSkillsPanel").shown());
  EXPECT_TRUE(Visible("skillsPanel"));
  EXPECT_TRUE(Visible("bottomPanel"));
  // Going back redraws the top bar from the record, which brings in both the 960 left by the
  // unlock and the 555 set directly.
  EXPECT_EQ(Text("topPanelInfo.cashText"), "960");
  EXPECT_EQ(Text("topPanelInfo.bankCashText"), "555");
  EXPECT_EQ(Clicks(), 1);
}

struct BadNumber {
  Kind kind;
  int num;
};

TEST_F(Skills, ANumberOutsideTheListsIsRefusedWithALogLineOnly) {
  // Valid numbers are 0 to 4 for degrees and 0 to 5 for the other two kinds, so 5 and 6 are the
  // first ones past the end. The INT_MIN and INT_MAX cases cover the far ends of the type.
  const BadNumber cases[] = {{kEducation, -1}, {kEducation, 5},  {kEducation, INT_MAX}, {kCriminal, 6},
                             {kCriminal, INT_MIN}, {kSpecial, 6}, {kSpecial, -2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind.unlock) + " " + std::to_string(c.num));
    // Plenty of cash, so that a refusal can't be put down to the price.
    StartInPanel(c.kind, {{"Cash", 1000000}});
    // Call runs the handler directly, because Press would fail the test when no button carries
    // such a number.
    Call(c.kind.unlock, std::to_string(c.num));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("number " + std::to_string(c.num)), std::string::npos) << logs[0];
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(Clicks(), 0);
    EXPECT_FALSE(El("infoPanel").shown());
    EXPECT_EQ(Life().cash, 1000000);
  }
}

}  // namespace
}  // namespace shops_test
