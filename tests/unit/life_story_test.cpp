// The story of a life as the game tells it: what goes into the history and
// when, the summary on the death panel, and the "Your life" view's pages.
#include <gtest/gtest.h>

#include "tests/unit/game_fixture.h"

namespace {

struct Told {
  int life, years, days;
  std::string kind, text;
};

class LifeStoryTest : public lifetest::GameTest {
 protected:
  void SetUp() override {
    Boot();
    CreateCharacter("Alex");
  }
  // The whole history, oldest first.
  std::vector<Told> Story() {
    auto page = store.HistoryPage(0, 1000);
    std::vector<Told> told;
    for (auto it = page.rbegin(); it != page.rend(); ++it) told.push_back({it->life, it->years, it->days, it->kind, it->text});
    return told;
  }
  void Work(int job, int times = 1) {
    for (int i = 0; i < times; ++i) MustPress("JobsPanelScript.OnClickJob" + std::to_string(job));
  }
};

void ExpectStory(const std::vector<Told>& got, const std::vector<Told>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    EXPECT_EQ(got[i].life, want[i].life);
    EXPECT_EQ(got[i].years, want[i].years);
    EXPECT_EQ(got[i].days, want[i].days);
    EXPECT_EQ(got[i].kind, want[i].kind);
    EXPECT_EQ(got[i].text, want[i].text);
  }
}

TEST_F(LifeStoryTest, AScriptedLifeIsToldInOrderWithItsAges) {
  MustPress("GameManager.OnClickJobs");
  MustPress("JobsPanelScript.OnClickJobs");
  Work(1, 5);  // the first day alone is told
  MustPress("JobsPanelScript.OnClickBack", "officeJobsPanel");
  MustPress("GameManager.OnClickItems");
  MustPress("ItemsPanelScript.OnClickTransport");
  MustPress("ItemsPanelScript.OnClickBuyTransport", "1");
  MustPress("ItemsPanelScript.OnClickBuyTransport", "1");  // refused: nothing to tell
  MustPress("ItemsPanelScript.OnClickBack", "transportPanel");
  record().cash = 200;
  MustPress("ItemsPanelScript.OnClickLodging");
  MustPress("ItemsPanelScript.OnClickBuyLodging", "1");
  MustPress("ItemsPanelScript.OnClickBack", "lodgingPanel");
  MustPress("GameManager.OnClickEducation");
  MustPress("SkillsPanelScript.OnClickEducation");
  MustPress("SkillsPanelScript.OnClickUnlockEducationSkills", "0");
  MustPress("SkillsPanelScript.OnClickBack", "educationPanel");
  record().player.days = 364;
  MustPress("GameManager.OnClickJobs");
  MustPress("JobsPanelScript.OnClickJobs");
  Work(2);  // its day ends the year
  record().health = 5;
  Work(1);  // and this one the life

  ExpectStory(Story(), {{1, 18, 0, "start", "Began a life as Alex"},
                        {1, 18, 0, "job", "First day as Flyer Delivery"},
                        {1, 18, 5, "purchase", "Bought Shoes"},
                        {1, 18, 5, "purchase", "Rented a Basement for 30 days"},
                        {1, 18, 5, "unlock", "Completed Basic Mathematics"},
                        {1, 18, 364, "job", "First day as Shoe Shiner"},
                        {1, 19, 0, "birthday", "Turned 19: 6 days worked, $10 earned, 3 new things"},
                        {1, 19, 1, "death", "Died of a heart attack"}});
  EXPECT_EQ(store.GetInt("StoryLife", 0), 2);

  Advance(2.5);  // the birthday's message goes
  FireAd("video", "loaded");
  MustPress("GameManager.WatchVide");
  FireAd("video", "rewarded 10 coins");
  ASSERT_FALSE(ui("diePanel").shown());
  MustPress("GameManager.OnClickJobs");
  MustPress("JobsPanelScript.OnClickJobs");
  Work(1);  // a new life: its first day is told again
  const auto story = Story();
  ASSERT_EQ(story.size(), 10u);
  EXPECT_EQ(story[8].kind, "revival");
  EXPECT_EQ(story[8].life, 2);
  EXPECT_EQ(story[9].text, "First day as Flyer Delivery");
  EXPECT_EQ(story[9].life, 2);
}

// The death panel sums up the life that ended, read before the record is reset.
// Each of the twenty jobs has its first day told once, whichever others
// were worked before it: the last office job and the first criminal job,
// side by side in what the story keeps, are two jobs.
// A birthday names the new age and what the year brought, in the message
// box and in the story; the next year counts from nothing.
TEST_F(LifeStoryTest, ABirthdayTellsTheNewAgeAndWhatTheYearBrought) {
  record().health = record().hunger = 100000;  // a year of work without a meal
  MustPress("GameManager.OnClickJobs");
  MustPress("JobsPanelScript.OnClickJobs");
  Work(1, 5);
  MustPress("JobsPanelScript.OnClickBack", "officeJobsPanel");
  MustPress("GameManager.OnClickItems");
  MustPress("ItemsPanelScript.OnClickTransport");
  MustPress("ItemsPanelScript.OnClickBuyTransport", "1");
  MustPress("ItemsPanelScript.OnClickBack", "transportPanel");
  MustPress("GameManager.OnClickJobs");
  MustPress("JobsPanelScript.OnClickJobs");
  Work(2, 359);
  EXPECT_EQ(record().player.years, 18);
  Work(2);
  EXPECT_EQ(record().player.years, 19);
  EXPECT_EQ(Text("infoPanelText"),
            "Happy Birthday! You are 19 now.\nThis year you worked 365 days, earned $1805 and got one new thing.");
  EXPECT_EQ(Story().back().text, "Turned 19: 365 days worked, $1805 earned, one new thing");
  EXPECT_EQ(Story().back().kind, "birthday");

  Work(2);
  record().player.days = 364;
  Work(2);
  EXPECT_EQ(Text("infoPanelText"), "Happy Birthday! You are 20 now.\nThis year you worked 2 days and earned $10.");
  EXPECT_EQ(Story().back().text, "Turned 20: 2 days worked, $10 earned");

  // A new life's first year is its own.
  MustCall("GameManager.Die", "0");
  MustCall("GameManager.RewardUser");
  ASSERT_TRUE(Visible("officeJobsPanel"));
  record().player.days = 364;
  Work(1);
  EXPECT_EQ(Text("infoPanelText"), "Happy Birthday! You are 19 now.\nThis year you worked 1 day and earned $1.");
}

TEST_F(LifeStoryTest, EveryJobsFirstDayIsToldOnceWhateverCameBefore) {
  using Kind = game::LifeStory::JobKind;
  struct Job {
    Kind kind;
    int job;
  };
  std::vector<Job> jobs;
  for (int j = 1; j <= 12; ++j) jobs.push_back({Kind::Office, j});
  for (int j = 1; j <= 8; ++j) jobs.push_back({Kind::Criminal, j});
  auto& story = *gm().story;
  const auto title = [](const Job& j) { return (j.kind == Kind::Office ? "office " : "criminal ") + std::to_string(j.job); };
  const auto firstDays = [this] {
    std::vector<std::string> told;
    for (const auto& entry : Story()) {
      if (entry.kind == "job") told.push_back(entry.text);
    }
    return told;
  };
  const std::size_t before = firstDays().size();
  for (const Job& j : jobs) {
    story.JobWorked(j.kind, j.job, title(j), 1);
    story.JobWorked(j.kind, j.job, title(j), 1);
  }
  const auto told = firstDays();
  ASSERT_EQ(told.size(), before + jobs.size());
  for (std::size_t i = 0; i < jobs.size(); ++i) EXPECT_EQ(told[before + i], "First day as " + title(jobs[i]));
}

TEST_F(LifeStoryTest, TheDeathPanelSumsUpTheLifeThatEnded) {
  auto& d = record();
  d.transport[1] = d.lodging[3] = d.weapon[0] = d.educationSkills[0] = d.specialSkills[0] = 1;
  d.player.years = 20;
  d.player.days = 47;
  d.bankCash = 300;
  MustPress("GameManager.OnClickJobs");
  MustPress("JobsPanelScript.OnClickJobs");
  Work(2, 3);
  record().health = 6;
  Work(2);
  ASSERT_TRUE(ui("diePanel").shown());
  EXPECT_EQ(Text("dieSummaryText"),
            "Reached 20 years 50 days, worked 781 days\n"
            "Earned $20; held $25 cash, $300 in the bank\n"
            "Owned House, Shoes, Knife; learned 2 skills");
  EXPECT_EQ(record().cash, 5) << "the record was reset after the summary was read";
}

TEST_F(LifeStoryTest, ALifeWithNothingToShowSaysSo) {
  record().health = 5;
  MustPress("GameManager.OnClickJobs");
  MustPress("JobsPanelScript.OnClickJobs");
  Work(1);
  EXPECT_EQ(Text("dieSummaryText"),
            "Reached 18 years 1 day, worked 1 day\nEarned $1; held $6 cash, $0 in the bank\nOwned nothing of note");
}

// A name from a save made before names had a limit is kept as it is, and
// shown cut: neither the main screen nor the life's story draws a megabyte.
TEST_F(LifeStoryTest, AnOldSavesLongNameIsKeptAndShownCut) {
  const std::string huge(1 << 20, 'N');
  store.SetString("Name", huge);
  store.AppendHistory({1, 18, 0, "start", "Began a life as " + huge});
  ASSERT_TRUE(store.Commit().ok);
  Reopen();
  EXPECT_EQ(record().player.name, huge);
  EXPECT_EQ(Text("playerNameText"), std::string(64, 'N'));
  MustPress("LifePanelScript.OnClickLife");
  const std::string row = ui("lifeContent").child(0)->child(0)->text();
  EXPECT_EQ(row, "Began a life as " + std::string(160 - 16, 'N'));
  MustPress("LifePanelScript.OnClickBack", "lifePanel");
  EXPECT_EQ(std::get<std::string>(*store.Peek("Name")), huge) << "the store keeps it as it is";
}

// The view shows a page of entries, newest first, and pages by its buttons.
TEST_F(LifeStoryTest, TheLifeViewPagesThroughTheHistoryNewestFirst) {
  for (int n = 1; n <= 22; ++n) store.AppendHistory({1, 18, n, "job", "entry " + std::to_string(n)});
  MustPress("LifePanelScript.OnClickLife");
  ASSERT_TRUE(Visible("lifePanel"));
  EXPECT_FALSE(Visible("mainPanel"));
  // 22 entries and the start of the life.
  EXPECT_EQ(Text("lifePanel.page"), "Newest first: 1 to 10 of 23");
  EXPECT_EQ(ui("lifeContent").childCount(), 10u);
  EXPECT_EQ(ui("lifeContent").child(0)->child(0)->text(), "entry 22");
  EXPECT_EQ(ui("lifeContent").child(0)->child(1)->text(), "Life 1 \xC2\xB7 age 18, day 22");
  EXPECT_FALSE(ui("lifePanel.newer").shown());
  MustPress("LifePanelScript.OnClickOlder");
  MustPress("LifePanelScript.OnClickOlder");
  EXPECT_EQ(ui("lifeContent").childCount(), 3u);
  EXPECT_EQ(ui("lifeContent").child(2)->child(0)->text(), "Began a life as Alex");
  EXPECT_FALSE(ui("lifePanel.older").shown());
  EXPECT_EQ(Press("LifePanelScript.OnClickOlder"), "lifePanel.older is hidden");
  MustPress("LifePanelScript.OnClickNewer");
  EXPECT_EQ(ui("lifeContent").child(0)->child(0)->text(), "entry 12");
  MustPress("LifePanelScript.OnClickBack", "lifePanel");
  EXPECT_TRUE(Visible("mainPanel"));
  EXPECT_TRUE(Visible("bottomPanel"));
  // Opening again starts at the newest.
  MustPress("LifePanelScript.OnClickLife");
  EXPECT_EQ(ui("lifeContent").child(0)->child(0)->text(), "entry 22");
}

TEST_F(LifeStoryTest, AnEmptyHistorySaysWhatWillBeWrittenThere) {
  Wipe();
  Boot();
  ui("nameText").SetText("Sam");
  // Before any life has begun there is nothing to show; the view is reached
  // from the main screen, so it is called here as its button would.
  MustCall("LifePanelScript.OnClickLife");
  EXPECT_EQ(ui("lifeContent").childCount(), 0u);
  EXPECT_NE(Text("lifePanel.page").find("Nothing has happened yet"), std::string::npos);
  EXPECT_FALSE(ui("lifePanel.older").shown());
}

}  // namespace
