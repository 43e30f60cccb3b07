// The job screen: the twenty jobs with what they require, cost and pay, the
// requirement text of a refusal, the order of their steps, their clicks,
// the end-of-job check and the sub-panel navigation.
#include <gtest/gtest.h>

#include <limits>

#include "tests/unit/game_fixture.h"

namespace {

// Drives the job handlers against two tables, one row per job, that hold what each job requires,
// costs and pays. CheckJob takes a row, leaves out each requirement in turn to see the job
// refused, then grants them all and compares the writes, record and labels with the row. OwnOnly
// sets ownership straight in the live record through Flags, so no purchase has to come first. The
// remaining tests pick single jobs and set health, hunger, days or cash just short of a limit, so
// that one press brings the warning, death, birthday or integer limit they look at.
enum Arr { T, L, W, E, C, S };
// One flag that must be set: the index counts within the vector that Flags returns for the array.
struct Need {
  Arr array;
  int index;
};

// Says when the day passes. AgeFirst writes Days before the needs and the cash; the other two
// write it last. Usual ages before the end-of-job check and AgeLast after it, a difference the
// order of writes does not show.
enum class Order { Usual, AgeFirst, AgeLast };

// The cost is taken from health and from hunger alike. The text lists all the requirements
// whichever one is missing, and its order is the game's, which need not be the order of the needs.
struct JobCase {
  int job;
  std::vector<Need> needs;
  int cost;
  int pay;
  const char* text;  // the requirement text of a refusal
  Order order;
};

// Rows stand in job order from 1, because tests find a row at index job - 1. Job 2, for example,
// takes health and hunger from 1000 to 994 and cash from 7 to 12 in CheckJob.
const std::vector<JobCase> kOffice = {
    {1, {}, 5, 1, "", Order::Usual},
    {2, {{T, 1}}, 6, 5, "You need\nShoes\n", Order::AgeLast},
    {3, {{T, 1}, {L, 1}, {E, 0}}, 8, 20, "You need\nShoes\nRent Basement\nBasic Mathematics\n", Order::Usual},
    {4, {{T, 1}, {T, 2}, {L, 1}, {E, 0}}, 10, 50, "You need\nShoes\nBicycle\nRent Basement\nBasic Mathematics\n",
     Order::AgeFirst},
    {5, {{T, 1}, {T, 3}, {L, 1}, {E, 0}, {S, 0}}, 10, 100,
     "You need\nShoes\nCar\nRent Basement\nBasic Mathematics\nDriving License\n", Order::Usual},
    {6, {{T, 1}, {T, 3}, {L, 1}, {E, 1}, {S, 0}}, 15, 150,
     "You need\nShoes\nCar\nRent Basement\nStudy at School\nDriving License\n", Order::Usual},
    {7, {{T, 1}, {T, 3}, {L, 2}, {E, 2}, {S, 0}}, 20, 500,
     "You need\nShoes\nCar\nRent Apartment\nVocational Training\nDriving License\n", Order::Usual},
    {8, {{T, 1}, {T, 3}, {L, 2}, {E, 3}, {S, 0}, {S, 2}}, 30, 1000,
     "You need\nShoes\nCar\nRent Apartment\nStudy at College\nDriving License\nLearn Management\n", Order::Usual},
    {9, {{T, 1}, {T, 4}, {L, 3}, {E, 3}, {S, 0}, {S, 1}}, 40, 2000,
     "You need\nShoes\nTruck\nHouse\nStudy at College\nDriving License\nLiquor License\n", Order::Usual},
    {10, {{T, 1}, {T, 4}, {L, 3}, {E, 3}, {S, 0}, {S, 1}, {S, 4}}, 50, 5000,
     "You need\nShoes\nTruck\nHouse\nStudy at College\nDriving License\nLiquor License\nLearn Accounting\n",
     Order::Usual},
    {11, {{T, 1}, {T, 5}, {L, 4}, {E, 4}, {S, 0}, {S, 3}, {S, 5}}, 80, 10000,
     "You need\nShoes\nSports Car\nLuxury Apartment\nStudy at University\nDriving License\nLearn Laws\nLearn "
     "Business\n",
     Order::Usual},
    {12, {{T, 1}, {T, 6}, {L, 5}, {E, 4}, {S, 0}, {S, 2}, {S, 3}, {S, 5}}, 100, 50000,
     "You need\nShoes\nAirplane\nMansion\nStudy at University\nDriving License\nLearn Management\nLearn Laws\nLearn "
     "Business\n",
     Order::Usual},
};

// Job order matters here too, since the fatal-job test finds its row at job - 1. Every criminal
// job passes its day after the check.
const std::vector<JobCase> kCriminal = {
    {1, {{T, 1}, {W, 0}, {C, 0}}, 5, 30, "You need\nShoes\nKnife\nPickpocket - Thief Skills\n", Order::AgeLast},
    {2, {{T, 1}, {L, 1}, {W, 1}, {C, 0}, {C, 1}}, 8, 75,
     "You need\nShoes\nRent Basement\nGun\nPickpocket - Thief Skills\nNovice - Weapon Skills\n", Order::AgeLast},
    {3, {{T, 1}, {W, 1}, {C, 0}, {C, 1}, {S, 0}}, 10, 200,
     "You need\nShoes\nGun\nPickpocket - Thief Skills\nNovice - Weapon Skills\nDriving License\n", Order::AgeLast},
    {4, {{T, 1}, {W, 1}, {L, 2}, {C, 0}, {C, 3}}, 15, 400,
     "You need\nShoes\nGun\nRent Apartment\nPickpocket - Thief Skills\nMobster - Weapon Skills\n", Order::AgeLast},
    {5, {{T, 1}, {W, 1}, {L, 2}, {C, 2}, {C, 3}}, 25, 1000,
     "You need\nShoes\nGun\nRent Apartment\nBurglar - Thief Skills\nMobster - Weapon Skills\n", Order::AgeLast},
    {6, {{T, 1}, {T, 3}, {W, 1}, {L, 3}, {C, 2}, {C, 3}, {S, 0}}, 50, 2000,
     "You need\nShoes\nCar\nGun\nHouse\nBurglar - Thief Skills\nMobster - Weapon Skills\nDriving License\n",
     Order::AgeLast},
    {7, {{T, 1}, {W, 3}, {L, 3}, {W, 4}, {C, 4}, {C, 5}}, 75, 5000,
     "You need\nShoes\nHouse\nAssault Rifle\nBulletproof Vest\nHitman - Weapon Skills\nMaster Thief - Thief "
     "Skills\n",
     Order::AgeLast},
    {8, {{T, 1}, {T, 4}, {W, 3}, {L, 3}, {W, 4}, {W, 5}, {C, 4}, {C, 5}, {S, 0}}, 100, 10000,
     "You need\nShoes\nTruck\nHouse\nAssault Rifle\nBulletproof Vest\nExplosives\nHitman - Weapon Skills\nMaster "
     "Thief - Thief Skills\nDriving License\n",
     Order::AgeLast},
};

class JobsTest : public lifetest::GameTest {
 protected:
  // Each test starts with a created life on the main screen side of the game and opens the job
  // sub-panel itself.
  void SetUp() override {
    Boot();
    CreateCharacter();
  }

  // Returns a reference into the live record, so writing through it changes what the next press
  // sees without going through the store.
  std::vector<int>& Flags(Arr a) {
    core::Data& d = record();
    switch (a) {
      case T: return d.transport;
      case L: return d.lodging;
      case W: return d.weapon;
      case E: return d.educationSkills;
      case C: return d.criminalSkills;
      case S: return d.specialSkills;
    }
    // All the enumerators return inside the switch; this return covers the path that the language
    // still allows past it.
    return d.transport;
  }
  // Owns exactly these (besides the first lodging and transport every life has).
  void OwnOnly(const std::vector<Need>& needs) {
    // Everything is cleared first, or flags left from an earlier row would satisfy a requirement
    // that is meant to be missing.
    for (Arr a : {T, L, W, E, C, S}) std::fill(Flags(a).begin(), Flags(a).end(), 0);
    record().lodging[0] = 1;
    record().transport[0] = 1;
    for (const Need& n : needs) Flags(n.array)[static_cast<std::size_t>(n.index)] = 1;
  }
  // The jobs screen has to come first, as the sub-panel is opened from it.
  void OpenOffice() {
    MustPress("GameManager.OnClickJobs");
    MustPress("JobsPanelScript.OnClickJobs");
  }
  void OpenCriminal() {
    MustPress("GameManager.OnClickJobs");
    MustPress("JobsPanelScript.OnClickCriminalJobs");
  }
  // Builds the name from the table and the number: criminal job 3 gives
  // JobsPanelScript.OnClickCriminalJob3.
  static std::string Handler(bool criminal, int job) {
    return std::string(criminal ? "JobsPanelScript.OnClickCriminalJob" : "JobsPanelScript.OnClickJob") +
           std::to_string(job);
  }

  // Every requirement is needed, the requirements together are enough, and
  // the job costs, pays, writes and clicks as its row says.
  void CheckJob(const JobCase& c, bool criminal) {
    SCOPED_TRACE((criminal ? "criminal job " : "office job ") + std::to_string(c.job));
    const std::string handler = Handler(criminal, c.job);
    const std::string refusalLog = criminal ? "not eligible for criminal job" : "not eligible for job";
    // Criminal job 2 makes one click more than the others, so it is heard even when refused, and
    // twice when it is done.
    const int refusalClicks = criminal && c.job == 2 ? 1 : 0;
    // High enough that the dearest job, at 100, still leaves 900 and brings no warning. Day 10 is
    // likewise far from a birthday, so a press shows the job's own effects alone.
    record().health = 1000;
    record().hunger = 1000;
    record().cash = 7;
    record().player.days = 10;

    // One round for each requirement, with all the others owned. A job without requirements, such
    // as office job 1, skips the loop and is only checked as done.
    for (std::size_t missing = 0; missing < c.needs.size(); ++missing) {
      SCOPED_TRACE("without requirement " + std::to_string(missing));
      std::vector<Need> owned = c.needs;
      owned.erase(owned.begin() + static_cast<std::ptrdiff_t>(missing));
      OwnOnly(owned);
      DismissMessage();
      // Each refusal of a row says the same text, so what the previous round left in the box would
      // hide a press that says nothing.
      ui("infoPanelText").SetText("");
      // The log keeps growing over the rows, so the count is taken before the press and must rise
      // by exactly one.
      const int refusals = LoggedCount(refusalLog);
      ClearClicks();
      EXPECT_TRUE(PressWrites(handler).empty());
      EXPECT_EQ(Text("infoPanelText"), c.text);
      EXPECT_EQ(LoggedCount(refusalLog), refusals + 1);
      EXPECT_EQ(record().health, 1000);
      EXPECT_EQ(record().hunger, 1000);
      EXPECT_EQ(record().cash, 7);
      EXPECT_EQ(record().player.days, 10);
      EXPECT_EQ(Clicks(), refusalClicks);
    }

    OwnOnly(c.needs);
    DismissMessage();
    ClearClicks();
    const std::vector<std::string> writes = PressWrites(handler);
    const std::vector<std::string> save{"Health", "Hunger", "Cash"};
    std::vector<std::string> expected = save;
    // For AgeFirst the list becomes Days, Health, Hunger, Cash; otherwise Days closes it.
    if (c.order == Order::AgeFirst) expected.insert(expected.begin(), "Days");
    else expected.push_back("Days");
    EXPECT_EQ(writes, expected);
    EXPECT_EQ(record().health, 1000 - c.cost);
    EXPECT_EQ(record().hunger, 1000 - c.cost);
    EXPECT_EQ(record().cash, 7 + c.pay);
    EXPECT_EQ(record().player.days, 11);
    // The store is read as well as the record, to see that the right values were written and not
    // just the right keys.
    EXPECT_EQ(store.GetInt("Cash", 0), 7 + c.pay);
    EXPECT_EQ(store.GetInt("Health", 0), 1000 - c.cost);
    EXPECT_EQ(Clicks(), criminal && c.job == 2 ? 2 : 1);
    const std::string panel = criminal ? "criminalJobsPanelInfo" : "officeJobsPanelInfo";
    EXPECT_EQ(Text(panel + ".cashText"), std::to_string(7 + c.pay)) << "the sub-panel is refreshed";
  }
};

TEST_F(JobsTest, OfficeJobsRequireCostAndPayAsTheirRowsSay) {
  OpenOffice();
  // One life runs through all the rows; CheckJob sets the needs, cash, day and ownership anew each
  // time, so the rows do not depend on each other.
  for (const JobCase& c : kOffice) CheckJob(c, false);
}

TEST_F(JobsTest, CriminalJobsRequireCostAndPayAsTheirRowsSay) {
  OpenCriminal();
  for (const JobCase& c : kCriminal) CheckJob(c, true);
}

TEST_F(JobsTest, ANewLifeIsRefusedEveryJobButTheFirst) {
  OpenOffice();
  for (const JobCase& c : kOffice) {
    // Job 1 has no requirements and would be done, which would change the health and the day
    // checked below.
    if (c.job == 1) continue;
    DismissMessage();
    MustPress(Handler(false, c.job));
    EXPECT_EQ(Text("infoPanelText"), c.text) << "office job " << c.job;
  }
  // The refusals together cost nothing: health is still what the life began with and no day has
  // passed.
  EXPECT_EQ(record().health, 150);
  EXPECT_EQ(record().player.days, 0);
}

// A birthday and a low-health warning on the same press: whether the day
// passed before or after the check, the warning is said in full first and
// the greeting after it.
TEST_F(JobsTest, AWarningAndABirthdayInOnePressAreBothSaidWarningFirst) {
  struct Case {
    bool criminal;
    int job;
    int cost;
  };
  const Case cases[] = {
      {false, 1, 5},  // age, then check
      {false, 2, 6},  // check, then age
      {false, 4, 10},
      {true, 1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Handler(c.criminal, c.job));
    // Each case turns a year older, so it begins again from a wiped store with a new life of 18.
    Wipe();
    Boot();
    CreateCharacter();
    c.criminal ? OpenCriminal() : OpenOffice();
    // The only criminal case is job 1, hence the fixed index 0; office rows are found at job - 1.
    OwnOnly(c.criminal ? kCriminal[0].needs : kOffice[static_cast<std::size_t>(c.job - 1)].needs);
    // One more day completes the year, so the press itself brings the birthday and the age goes
    // from 18 to 19.
    record().player.days = 364;
    // Leaves exactly 20 after the job, the highest health that still warns: job 2 starts at 26 and
    // costs 6.
    record().health = 20 + c.cost;
    MustPress(Handler(c.criminal, c.job));
    EXPECT_EQ(Text("infoPanelText"), "Low health, treat yourself");
    EXPECT_EQ(record().player.years, 19);
    EXPECT_TRUE(Logged("health low"));
    // The warning holds the box for two seconds. Just before that it must still be there, and the
    // last hundredth brings the greeting, which then gets two full seconds of its own.
    Advance(1.99);
    EXPECT_EQ(Text("infoPanelText"), "Low health, treat yourself");
    Advance(0.01);
    EXPECT_TRUE(ui("infoPanel").shown());
    // The first 16 characters are the greeting with its space; the rest, about the year, is not
    // checked here.
    EXPECT_EQ(Text("infoPanelText").substr(0, 16), "Happy Birthday! ");
    Advance(1.99);
    EXPECT_TRUE(ui("infoPanel").shown());
    Advance(0.01);
    EXPECT_FALSE(ui("infoPanel").shown());
  }
}

// A job that kills does not age the new life, whatever its step order: the
// new life starts on day 0 also when ageing would have come after the check.
TEST_F(JobsTest, AFatalJobLeavesTheNewLifeOnItsFirstDay) {
  struct Case {
    bool criminal;
    int job;
  };
  // Office job 1 ages before the check and the other three after it, so both step orders are
  // covered.
  for (const Case& c : {Case{false, 1}, Case{false, 2}, Case{true, 1}, Case{true, 2}}) {
    SCOPED_TRACE(Handler(c.criminal, c.job));
    Wipe();
    Boot();
    CreateCharacter();
    c.criminal ? OpenCriminal() : OpenOffice();
    const auto& table = c.criminal ? kCriminal : kOffice;
    OwnOnly(table[static_cast<std::size_t>(c.job - 1)].needs);
    // Any day other than 0 would do: it tells the old life's count from the new one's, and a late
    // ageing would show as 1.
    record().player.days = 40;
    record().health = 1;
    MustPress(Handler(c.criminal, c.job));
    ASSERT_TRUE(Visible("diePanel"));
    EXPECT_FALSE(ui(c.criminal ? "criminalJobsPanel" : "officeJobsPanel").shown()) << "the death hides the job list";
    EXPECT_EQ(record().player.days, 0);
    EXPECT_EQ(store.GetInt("Days", -1), 0);
    EXPECT_EQ(store.GetString("Name", "?"), "");
  }
}

// A fatal job on a birthday: the birthday's interstitial is not asked for,
// so no advert covers the death panel; the birthday of a job that does not
// kill still asks for one.
TEST_F(JobsTest, NoInterstitialComesWithAFatalJob) {
  // Job 1 costs 5, so a health of 1 ends the life and 100 leaves 95. Both presses fall on a
  // birthday, so only the death differs.
  for (const int health : {1, 100}) {
    SCOPED_TRACE(health);
    Wipe();
    Boot();
    CreateCharacter();
    OpenOffice();
    record().player.days = 364;
    record().health = health;
    // Taking the calls empties the list, so the next take holds only what the press caused.
    ads.TakeCalls();
    MustPress("JobsPanelScript.OnClickJob1");
    const auto calls = ads.TakeCalls();
    const bool asked = std::find(calls.begin(), calls.end(), "interstitial.isloaded") != calls.end();
    EXPECT_EQ(Visible("diePanel"), health == 1);
    EXPECT_EQ(asked, health != 1);
  }
  // The hold ends with the job: the next interstitial is asked for again.
  MustCall("GameManager.ShowAd");
  const auto calls = ads.TakeCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "interstitial.isloaded"), calls.end());
}

TEST_F(JobsTest, EndOfJobCheck) {
  struct Case {
    int health, hunger;  // after the job
    const char* message;  // nullptr: no message
    const char* logLine;
    int death;  // -1: lives
  };
  // The edges are 20 for a warning and 0 for a death. Death goes before any warning, so 20/0
  // starves without a word about health, and health goes before hunger, so 15/15 warns of health
  // and 0/0 is a heart attack.
  const Case cases[] = {
      {21, 21, nullptr, nullptr, -1},
      {20, 100, "Low health, treat yourself", "health low", -1},
      {0, 100, nullptr, "you die", 0},
      // A need used up ends the life whatever the other need is.
      {10, -5, nullptr, "you die", 1},
      {20, 0, nullptr, "you die", 1},
      {0, 0, nullptr, "you die", 0},
      {15, 15, "Low health, treat yourself", "health low", -1},
      {25, 0, nullptr, "you die", 1},
      {100, 20, "Low hunger, feed yourself", "hunger low", -1},
      {-40, -40, nullptr, "you die", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.health) + "/" + std::to_string(c.hunger));
    Wipe();
    Boot();
    CreateCharacter();
    OpenOffice();
    Advance(3);  // no message of creation left in the box
    record().health = c.health + 5;  // job 1 costs 5 of each
    record().hunger = c.hunger + 5;
    const std::size_t logsBefore = logs.size();
    MustPress("JobsPanelScript.OnClickJob1");
    // Only the lines logged by this press are kept, as starting and creating the life may have
    // logged some.
    const std::vector<std::string> newLogs(logs.begin() + static_cast<std::ptrdiff_t>(logsBefore), logs.end());
    EXPECT_EQ(ui("infoPanel").shown(), c.message != nullptr);
    if (c.message) {
      EXPECT_EQ(Text("infoPanelText"), c.message);
    }
    // All three lines are counted, so the expected outcome must be logged once and the other two
    // not at all.
    for (const char* line : {"health low", "hunger low", "you die"}) {
      const bool expected = c.logLine && std::string(line) == c.logLine;
      EXPECT_EQ(std::count(newLogs.begin(), newLogs.end(), line), expected ? 1 : 0) << line;
    }
    EXPECT_EQ(Visible("diePanel"), c.death >= 0);
    if (c.death < 0) {
      EXPECT_TRUE(Visible("officeJobsPanel"));
      EXPECT_EQ(record().health, c.health);
      EXPECT_EQ(store.GetInt("Hunger", 0), c.hunger) << "values below zero are kept";
      continue;
    }
    // Death 0 stands for the heart attack and 1 for starvation, the same codes the table uses.
    EXPECT_EQ(Text("dieReasonText"),
              c.death == 0 ? "You Died Because of a Heart Attack" : "You Died Because of Starvation");
    EXPECT_FALSE(ui("officeJobsPanel").shown());
    EXPECT_FALSE(ui("criminalJobsPanel").shown());
    EXPECT_FALSE(ui("jobsPanel").shown());
    EXPECT_FALSE(ui("topPanel").shown());
    EXPECT_FALSE(ui("bottomPanel").shown());
  }
}

TEST_F(JobsTest, SubPanelsHideTheScreenAndBarsAndBackBringsThemBack) {
  record().health = 100;
  record().cash = 1250;
  // A negative balance shows that the labels keep the sign.
  record().bankCash = -3;
  MustPress("GameManager.OnClickJobs");
  // The second panel is opened from the jobs screen that the first round's back button brought up
  // again.
  for (const char* name : {"officeJobsPanel", "criminalJobsPanel"}) {
    SCOPED_TRACE(name);
    const std::string open = std::string(name) == "officeJobsPanel" ? "JobsPanelScript.OnClickJobs"
                                                                      : "JobsPanelScript.OnClickCriminalJobs";
    const std::string info = std::string(name) + "Info";
    ClearClicks();
    MustPress(open);
    EXPECT_TRUE(Visible(name));
    EXPECT_FALSE(ui("jobsPanel").shown());
    EXPECT_FALSE(ui("topPanel").shown());
    EXPECT_FALSE(ui("bottomPanel").shown());
    EXPECT_EQ(Text(info + ".cashText"), "1250");
    EXPECT_EQ(Text(info + ".bankCashText"), "-3");
    EXPECT_EQ(Text(info + ".healthText"), "100 / 150");
    // The bar takes a fraction, 100 of 150 or about 0.667, and is compared with a tolerance
    // because it is a float.
    EXPECT_NEAR(ui(info + ".healthProgress").fill(), 100.0f / 150.0f, 1e-6);
    EXPECT_EQ(Text(info + ".hungerText"), "150 / 150");
    EXPECT_EQ(Clicks(), 1);

    // The back handler is shared by both sub-panels, so it is given the name of the one to close.
    MustPress("JobsPanelScript.OnClickBack", name);
    EXPECT_FALSE(ui(name).shown());
    EXPECT_TRUE(Visible("jobsPanel"));
    EXPECT_TRUE(Visible("topPanel"));
    EXPECT_TRUE(Visible("bottomPanel"));
    EXPECT_EQ(Text("topPanelInfo.cashText"), "1250");
    EXPECT_EQ(Text("topPanelInfo.bankCashText"), "-3");
    // One click for opening and one for going back, counted since the clear at the start of the
    // round.
    EXPECT_EQ(Clicks(), 2);
  }
}

TEST_F(JobsTest, PayAndCostStopAtTheIntLimits) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  OpenOffice();
  OwnOnly(kOffice[11].needs);
  // Job 12 pays 50000, far more than the 10 left below the limit, so the sum must stop at the
  // limit instead of wrapping round. Its cost of 100 leaves 50 of the starting 150, so the life
  // goes on to the next press.
  record().cash = kMax - 10;
  MustPress("JobsPanelScript.OnClickJob12");
  EXPECT_EQ(record().cash, kMax);
  EXPECT_EQ(store.GetInt("Cash", 0), kMax);

  // Job 1 takes 5 where only 2 are left above the lowest int, so health must stop there and not
  // turn into a large positive number, which would keep the life going.
  record().health = kMin + 2;
  // Hunger is kept high so that the death can only come from health.
  record().hunger = 1000;
  MustPress("JobsPanelScript.OnClickJob1");
  // The refresh before the check shows the value the job left.
  EXPECT_EQ(Text("officeJobsPanelInfo.healthText"), "-2147483648 / 150");
  EXPECT_TRUE(Visible("diePanel"));
  EXPECT_EQ(Text("dieReasonText"), "You Died Because of a Heart Attack");
}

}  // namespace
