// One life from end to end on the controller: info messages and their
// timing, character creation, ageing with birthdays and rent, death, the
// restart and the video reward.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/unit/game_fixture.h"

namespace {

// Plays a character's life against the controller through named handlers, on a clock the tests
// set, and compares three views of it: the live record, the preference store and the screen
// elements. Most cases boot, create a character, put the record or store into the state they need,
// then run one handler and look at what it wrote and showed. A value written straight to the store
// reaches the record only after a reopen, so that step sits between the two. Advert calls and
// clicks pile up across steps, so they are cleared just before the step whose own calls or clicks
// are checked.
class LifeTest : public lifetest::GameTest {
 protected:
  // Looks for the question whether an interstitial is loaded, not for one being shown, so the
  // answer is true even when no advert was ready. The calls are taken from the advert double in
  // asking, so ask once per step and keep the answer if it is needed twice.
  bool AskedForInterstitial() {
    const auto calls = ads.TakeCalls();
    return std::find(calls.begin(), calls.end(), "interstitial.isloaded") != calls.end();
  }
};

// --- Info messages -------------------------------------------------------

struct MessageCase {
  const char* name;
  struct Call {
    // Seconds on the test clock, which is set back to 0 for each case, so the times are absolute
    // and not gaps between calls.
    double at;
    const char* handler;
  };
  // Must be in rising order of time: the test walks the list with one index and moves the clock by
  // the difference to the next entry. A call later than the last look would not be made at all.
  std::vector<Call> calls;
  struct Look {
    double at;
    bool shown;
    const char* text;  // checked only while shown
  };
  // Also in rising order, since the clock is moved on from one look to the next.
  std::vector<Look> looks;
};

constexpr const char* kLowHealth = "Low health, treat yourself";
constexpr const char* kLowHunger = "Low hunger, feed yourself";

// A message shows from its call up to, but not including, two seconds later: still there at 1.99,
// gone at 2.0. Looks past the first message's own end show that its timer does not hide the
// second. In the last case the warning would end at 2.0, yet the refusal made at 1.5 is still up
// at 3.49 and goes at 3.5.
const MessageCase kMessageCases[] = {
    {"one message", {{0, "GameManager.HealthLow"}}, {{0, true, kLowHealth}, {1.99, true, kLowHealth}, {2.0, false, ""}}},
    // The second text shows at once and stays its own two seconds.
    {"two a second apart",
     {{0, "GameManager.HealthLow"}, {1.0, "GameManager.HungerLow"}},
     {{0.5, true, kLowHealth}, {1.0, true, kLowHunger}, {2.5, true, kLowHunger}, {2.99, true, kLowHunger},
      {3.0, false, ""}}},
    {"the same twice",
     {{0, "GameManager.HungerLow"}, {1.0, "GameManager.HungerLow"}},
     {{1.0, true, kLowHunger}, {2.99, true, kLowHunger}, {3.0, false, ""}}},
    {"a refusal after a warning",
     {{0, "GameManager.HealthLow"}, {1.5, "GameManager.NotEnoughCash"}},
     {{1.5, true, "Not enough cash"}, {3.49, true, "Not enough cash"}, {3.5, false, ""}}},
};

TEST_F(LifeTest, MessageTiming) {
  for (const MessageCase& c : kMessageCases) {
    SCOPED_TRACE(c.name);
    // Set before booting, so that the new game starts its timers from the same zero as the times
    // in the table.
    clock.Set(0);
    Boot();
    ASSERT_FALSE(ui("infoPanel").shown());
    std::size_t next = 0;
    for (const auto& look : c.looks) {
      // The comparison includes equality, so a call due at the very moment of a look is made
      // first. In the second case the look at 1.0 therefore already expects the hunger text.
      while (next < c.calls.size() && c.calls[next].at <= look.at) {
        Advance(c.calls[next].at - clock.Now());
        MustCall(c.calls[next].handler);
        ++next;
      }
      Advance(look.at - clock.Now());
      EXPECT_EQ(ui("infoPanel").shown(), look.shown) << "at " << look.at;
      if (look.shown) {
        EXPECT_EQ(Text("infoPanelText"), look.text) << "at " << look.at;
      }
    }
  }
}

// Each requirement stands on its own line after the heading, with a line break after the last one
// too, so the expected texts end in a newline.
TEST_F(LifeTest, RequirementRefusalLogsFirstThenShowsItsText) {
  Boot();
  MustCall("GameManager.NotEligibleForJob", "3");
  EXPECT_EQ(Text("infoPanelText"), "You need\nShoes\nBicycle\nRent Basement\nBasic Mathematics\n");
  EXPECT_TRUE(Logged("not eligible for job"));
  MustCall("GameManager.NotEligibleForCriminalJob", "7");
  EXPECT_TRUE(Logged("not eligible for criminal job"));
  // An index no job passes shows nothing rather than reading past the list.
  MustCall("GameManager.NotEligibleForJob", "12");
  // Both ends of the index range are tried, one past the top and one below zero. The text compared
  // next is still the one for criminal job 7, which shows that neither call replaced it.
  MustCall("GameManager.NotEligibleForCriminalJob", "-1");
  EXPECT_EQ(Text("infoPanelText"),
            "You need\nShoes\nTruck\nHouse\nAssault Rifle\nBulletproof Vest\nExplosives\nHitman - Weapon "
            "Skills\nMaster Thief - Thief Skills\nDriving License\n");
}

// --- Character creation --------------------------------------------------

TEST_F(LifeTest, CreationRefusesIncompleteInputAndStoresNothing) {
  Boot();
  // A name without a portrait.
  ui("nameText").SetText("Alex");
  // Gives the keys written to the store during the press, so an empty list catches even a write
  // that puts back the same value.
  EXPECT_TRUE(PressWrites("GameManager.OnClickProceed").empty()) << "a refusal stores nothing";
  EXPECT_EQ(Text("infoPanelText"), "Please choose a portrait");
  EXPECT_TRUE(ui("playerInfoPanel").shown());
  // The default differs from the expected value, so a key that was not in the store would fail
  // here instead of passing unnoticed.
  EXPECT_EQ(store.GetString("Name", "?"), "");

  // A portrait without a name.
  ui("nameText").SetText("");
  DismissMessage();
  MustPress("GameManager.OnClickChooseAvatar", "3");
  EXPECT_EQ(ui("avatarImageInfo").picture(), "Profile3");
  EXPECT_EQ(store.GetInt("Avatar", -1), 3) << "the portrait is stored the moment it is chosen";
  EXPECT_TRUE(PressWrites("GameManager.OnClickProceed").empty());
  EXPECT_TRUE(ui("playerInfoPanel").shown());
  // A name of blanks alone is no name either.
  for (const char* blank : {" ", "   ", "\t \n"}) {
    ui("nameText").SetText(blank);
    DismissMessage();
    EXPECT_TRUE(PressWrites("GameManager.OnClickProceed").empty()) << "\"" << blank << "\"";
    EXPECT_EQ(Text("infoPanelText"), "Please enter a name");
    EXPECT_TRUE(ui("playerInfoPanel").shown());
  }
  ClearClicks();

  // Switching the gender takes the portrait away but not the stored number.
  ui("nameText").SetText("Alex");
  MustPress("GameManager.OnClickGenderChange");
  EXPECT_EQ(ui("avatarImageInfo").picture(), std::nullopt);
  EXPECT_EQ(store.GetInt("Avatar", -1), 3);
  // The name is filled in and the store still holds portrait 3, yet the press is refused. The
  // check therefore cannot rest on the stored number alone; the emptied preview has to count.
  EXPECT_TRUE(PressWrites("GameManager.OnClickProceed").empty());
  EXPECT_TRUE(ui("playerInfoPanel").shown());
  // Counted since the last clearing: one click for the gender switch and one for the refused
  // press.
  EXPECT_EQ(Clicks(), 2) << "every press of the screen clicks, refused or not";
}

TEST_F(LifeTest, GenderSwitchTwiceComesBackToMale) {
  Boot();
  MustPress("GameManager.OnClickChooseAvatar", "2");
  MustPress("GameManager.OnClickGenderChange");
  EXPECT_EQ(Text("genderText"), "Female");
  EXPECT_FALSE(ui("maleProfiles").shown());
  EXPECT_TRUE(ui("femaleProfiles").shown());
  MustPress("GameManager.OnClickGenderChange");
  EXPECT_EQ(Text("genderText"), "Male");
  EXPECT_TRUE(ui("maleProfiles").shown());
  EXPECT_FALSE(ui("femaleProfiles").shown());
  // Going back to male does not bring portrait 2 back; each switch leaves the choice open.
  EXPECT_EQ(ui("avatarImageInfo").picture(), std::nullopt);
}

TEST_F(LifeTest, ProceedStoresNameGenderAndAvatarAndShowsTheTutorial) {
  struct Case {
    bool switchGender;
    int avatar;
    const char* gender;
  };
  for (const Case& c : {Case{false, 2, "Male"}, Case{true, 6, "Female"}}) {
    SCOPED_TRACE(c.gender);
    // The first case leaves a finished character in the store, and without the wipe the second
    // boot would go on with that life instead of opening character creation.
    Wipe();
    Boot();
    // Has to come before the portrait is chosen, because a switch empties the preview and the
    // screen would then refuse to proceed.
    if (c.switchGender) MustPress("GameManager.OnClickGenderChange");
    MustPress("GameManager.OnClickChooseAvatar", std::to_string(c.avatar));
    ui("nameText").SetText(" Al ");  // blanks around a name are kept
    ClearClicks();
    // The avatar is not in the list because it was stored when it was picked. The order of the two
    // keys is part of what is checked.
    EXPECT_EQ(PressWrites("GameManager.OnClickProceed"), (std::vector<std::string>{"Name", "Gender"}));
    EXPECT_EQ(store.GetString("Name", "?"), " Al ");
    EXPECT_EQ(store.GetString("Gender", "?"), c.gender);
    EXPECT_EQ(store.GetInt("Avatar", -1), c.avatar);
    EXPECT_FALSE(ui("playerInfoPanel").shown());
    EXPECT_TRUE(ui("mainPanel").shown());
    EXPECT_TRUE(ui("topPanel").shown());
    EXPECT_TRUE(ui("bottomPanel").shown());
    EXPECT_TRUE(ui("tutorialPanel").shown());
    EXPECT_EQ(Field("GameManager.currentPanel"), "mainPanel");
    EXPECT_EQ(Clicks(), 1);
  }
}

// --- Ageing ----------------------------------------------------------------

TEST_F(LifeTest, ANewLifeHasItsBirthdayAfterExactly365Days) {
  Boot();
  CreateCharacter();
  ads.TakeCalls();
  ClearClicks();
  // Stops one day short: a new life starts at 18 years and 0 days, so 364 calls reach day 364 with
  // no birthday yet.
  for (int day = 1; day <= 364; ++day) MustCall("GameManager.Age");
  EXPECT_EQ(record().player.years, 18);
  EXPECT_EQ(record().player.days, 364);
  EXPECT_FALSE(ui("infoPanel").shown());
  EXPECT_FALSE(AskedForInterstitial());

  // Days appears twice: once for the day just counted, and again after Years when the count goes
  // back to 0.
  EXPECT_EQ(CallWrites("GameManager.Age"), (std::vector<std::string>{"Days", "Years", "Days"}));
  EXPECT_EQ(record().player.years, 19);
  EXPECT_EQ(record().player.days, 0);
  EXPECT_EQ(store.GetInt("Years", 0), 19);
  EXPECT_EQ(store.GetInt("Days", -1), 0);
  // Days that pass without a job (called by name) are no days of work.
  EXPECT_EQ(Text("infoPanelText"), "Happy Birthday! You are 19 now.\nThis year you worked 0 days and earned $0.");
  EXPECT_TRUE(ui("infoPanel").shown());
  EXPECT_TRUE(AskedForInterstitial());
  EXPECT_EQ(Clicks(), 0) << "ageing plays no sound";
}

TEST_F(LifeTest, RentRunsOutOnTheThirtiethDay) {
  Boot();
  CreateCharacter();
  store.SetInt("Lodging1", 1);
  store.SetInt("CurrentLodging", 1);
  store.SetInt("DaysInRent", 30);
  // Loads the lodging and its rent from the store into the record; without it the days below would
  // run on the lodging the character was created with.
  Reopen();
  ASSERT_EQ(ui("lodgingRow1.icon").picture(), "tick");

  // The count goes down by one a day, so 30 less 29 leaves 1 and the lodging is still held. The
  // next day brings it to 0 and takes the lodging away.
  for (int day = 1; day <= 29; ++day) MustCall("GameManager.Age");
  EXPECT_EQ(record().daysInRent, 1);
  EXPECT_EQ(record().lodging[1], 1);
  EXPECT_EQ(record().currentLodging, 1);

  // The count is stored before the lodging is given up, first as the current one and then as an
  // owned one.
  EXPECT_EQ(CallWrites("GameManager.Age"),
            (std::vector<std::string>{"Days", "DaysInRent", "CurrentLodging", "Lodging1"}));
  EXPECT_EQ(record().lodging[1], 0);
  EXPECT_EQ(record().currentLodging, 0);
  EXPECT_EQ(store.GetInt("Lodging1", -1), 0);
  EXPECT_EQ(store.GetInt("CurrentLodging", -1), 0);
  EXPECT_EQ(ui("lodgingRow1.icon").picture(), "cross");
  EXPECT_FALSE(ui("infoPanel").shown()) << "losing the lodging shows no message";
  const auto told = store.NewestHistory();
  ASSERT_TRUE(told.has_value());
  EXPECT_EQ(told->text, "The rent on the Basement ran out") << "the life's history says so";

  // The loss must hold in the store as well as in memory, or the next start would hand the lodging
  // back.
  Reopen();
  EXPECT_EQ(record().lodging[1], 0);
  EXPECT_EQ(ui("lodgingRow1.icon").picture(), "cross");
}

// Lodgings 0 and 3 cost no rent. A day there writes only the day count, and the 5 days of rent
// left in the store stay as they are.
TEST_F(LifeTest, RentIsCountedOnlyInARentedLodging) {
  for (int lodging : {0, 3}) {
    SCOPED_TRACE(lodging);
    Wipe();
    Boot();
    CreateCharacter();
    store.SetInt("CurrentLodging", lodging);
    store.SetInt("DaysInRent", 5);
    Reopen();
    EXPECT_EQ(CallWrites("GameManager.Age"), (std::vector<std::string>{"Days"}));
    EXPECT_EQ(record().daysInRent, 5);
  }
}

TEST_F(LifeTest, AStoreWithNoRentLeftLosesTheLodgingOnTheNextDay) {
  Boot();
  CreateCharacter();
  store.SetInt("Lodging2", 1);
  store.SetInt("CurrentLodging", 2);
  store.SetInt("DaysInRent", 0);
  Reopen();
  MustCall("GameManager.Age");
  EXPECT_EQ(record().lodging[2], 0);
  // The day is taken off before the count is judged, so 0 becomes -1. The end of the rent must
  // thus be a test for zero or less; a test for exactly zero would let this lodging run on without
  // end.
  EXPECT_EQ(record().daysInRent, -1);
  EXPECT_EQ(ui("lodgingRow2.icon").picture(), "cross");
}

// --- Death and what follows ------------------------------------------------

TEST_F(LifeTest, DeathShowsItsCauseAndResetsTheLifeAtOnce) {
  struct Case {
    int reason;
    const char* text;
  };
  // Reason 0 is the heart attack and other values fall to starvation, which is why 7 is tried
  // beside 1.
  for (const Case& c : {Case{0, "You Died Because of a Heart Attack"}, Case{1, "You Died Because of Starvation"},
                        Case{7, "You Died Because of Starvation"}}) {
    SCOPED_TRACE(c.reason);
    Wipe();
    Boot();
    CreateCharacter("Robin");
    // Opens a panel other than the main one, so that the checks below can tell hiding the current
    // panel from changing it.
    MustPress("GameManager.OnClickJobs");
    ads.TakeCalls();
    ClearClicks();
    MustCall("GameManager.Die", std::to_string(c.reason));
    EXPECT_EQ(Text("dieReasonText"), c.text);
    EXPECT_TRUE(Visible("diePanel"));
    EXPECT_FALSE(ui("jobsPanel").shown());
    EXPECT_EQ(Field("GameManager.currentPanel"), "jobsPanel") << "the current panel is hidden, not changed";
    EXPECT_EQ(store.GetString("Name", "?"), "");
    // The starting cash of a new life, already in the store while the death panel is still up.
    EXPECT_EQ(store.GetInt("Cash", 0), 5);
    EXPECT_EQ(record().player.name, "");
    EXPECT_FALSE(AskedForInterstitial()) << "no interstitial covers the death panel";
    EXPECT_EQ(Clicks(), 0);
  }
}

// A warning from the press that killed does not lie over the death panel.
TEST_F(LifeTest, TheDeathPanelOpensWithNoMessageOverIt) {
  Boot();
  CreateCharacter();
  MustCall("GameManager.HealthLow");
  ASSERT_TRUE(Visible("infoPanel"));
  MustCall("GameManager.Die", "0");
  EXPECT_FALSE(Visible("infoPanel"));
  EXPECT_EQ(Press("GameManager.RestartLife"), "");
}

// "Start a New Life" opens an empty creation screen at once; the death's
// interstitial comes then, and nothing more restarts until the next death.
TEST_F(LifeTest, RestartOpensAnEmptyCreationScreenAtOnceAndOnlyOnce) {
  Boot();
  CreateCharacter("Robin", 3);
  MustCall("GameManager.Die", "0");
  ads.TakeCalls();
  // Booting without a character logs this line as well, so the test compares with the count so far
  // and not with a fixed number.
  const int startsBefore = LoggedCount("Start career");
  MustPress("GameManager.RestartLife");
  EXPECT_FALSE(ui("diePanel").shown());
  EXPECT_TRUE(Visible("playerInfoPanel"));
  EXPECT_EQ(Field("GameManager.currentPanel"), "playerInfoPanel");
  EXPECT_EQ(Text("nameText"), "");
  EXPECT_EQ(ui("avatarImageInfo").picture(), std::nullopt);
  EXPECT_TRUE(AskedForInterstitial());
  EXPECT_EQ(LoggedCount("Start career"), startsBefore + 1);
  EXPECT_FALSE(Visible("topPanel"));
  EXPECT_FALSE(Visible("bottomPanel"));

  // The portrait picked next is not wiped by a late or repeated restart.
  MustPress("GameManager.OnClickChooseAvatar", "2");
  // Called by name because the button went away with the death panel. The five seconds that follow
  // give a restart that was put off time to do its harm, if there were one.
  MustCall("GameManager.RestartLife");
  Advance(5);
  EXPECT_EQ(ui("avatarImageInfo").picture(), "Profile2");
  EXPECT_EQ(store.GetInt("Avatar", -1), 2);
  EXPECT_EQ(LoggedCount("Start career"), startsBefore + 1);
}

TEST_F(LifeTest, ANewLifeAfterARestartMustChooseItsPortraitAgain) {
  // The death stored "Avatar" 0; the preview must not still offer the old portrait.
  Boot();
  CreateCharacter("Alex", 3);
  MustCall("GameManager.Die", "0");
  MustPress("GameManager.RestartLife");
  // Lets time pass before the preview is checked, so a portrait that came back late would be seen
  // as well.
  Advance(3.0);
  EXPECT_EQ(ui("avatarImageInfo").picture(), std::nullopt);
  ui("nameText").SetText("Sam");
  MustPress("GameManager.OnClickProceed");
  EXPECT_EQ(Text("infoPanelText"), "Please choose a portrait");
  DismissMessage();
  MustPress("GameManager.OnClickChooseAvatar", "4");
  MustPress("GameManager.OnClickProceed");
  EXPECT_EQ(store.GetInt("Avatar", 0), 4);
  EXPECT_EQ(store.GetString("Name", ""), "Sam");
}

TEST_F(LifeTest, ARestartAfterAFoodDeathLeavesNoShopOverCharacterCreation) {
  Boot();
  CreateCharacter();
  // Less than the 4 health the food costs, so the purchase itself kills while the shop is open.
  record().health = 3;
  record().hunger = 100;
  MustPress("MainPanelScript.OnClickHunger");
  MustPress("MainPanelScript.OnClickBuyFood", "0");  // costs 4 health
  ASSERT_TRUE(Visible("diePanel"));
  MustPress("GameManager.RestartLife");
  Advance(3.0);
  EXPECT_FALSE(ui("hungerPanel").shown());
  EXPECT_TRUE(Visible("playerInfoPanel"));
  // The press goes through only if nothing left from the shop or the death lies over the creation
  // screen.
  EXPECT_EQ(Press("GameManager.OnClickGenderChange"), "");
}

// Whatever panel a death left open, the new life starts on character
// creation alone: every full-screen panel the scene builds is one the
// controller puts away.
TEST_F(LifeTest, ARestartPutsAwayEveryScreenTheSceneHas) {
  Boot();
  CreateCharacter();
  MustCall("GameManager.Die", "0");
  // Borrowed pointers to elements of the running game; a reopen between collecting and checking
  // them would leave them dangling.
  std::vector<platform::ui::Element*> screens;
  for (platform::ui::Element* e : game->ui().All()) {
    // Picks the panels by style and not from a list of names, so a panel added to the scene later
    // is covered without a change here.
    if (e->style() == "screen" || e->style() == "subpanel") screens.push_back(e);
  }
  // Guards against a hollow pass: if the styles were renamed the list would be empty and the loops
  // below would check nothing.
  ASSERT_GT(screens.size(), 6u);
  // Shows every panel by force, whether or not a player could have them open together, so the
  // restart has to hide each one itself.
  for (platform::ui::Element* e : screens) e->Show();
  MustPress("GameManager.RestartLife");
  Advance(3.0);
  for (const platform::ui::Element* e : screens) {
    EXPECT_EQ(e->shown(), e->name() == "playerInfoPanel") << e->name();
  }
}

TEST_F(LifeTest, RevivalAfterAJobDeathBringsBackTheMainScreen) {
  Boot();
  CreateCharacter();
  // Gives the old life a lodging to lose, so the row changes from tick to cross when the death
  // resets the record.
  store.SetInt("Lodging2", 1);
  Reopen();
  ASSERT_EQ(ui("lodgingRow2.icon").picture(), "tick");
  record().health = 3;
  MustPress("GameManager.OnClickJobs");
  MustPress("JobsPanelScript.OnClickJobs");
  MustPress("JobsPanelScript.OnClickJob1");
  ASSERT_TRUE(Visible("diePanel"));
  EXPECT_FALSE(ui("officeJobsPanel").shown());
  EXPECT_FALSE(ui("topPanel").shown());
  EXPECT_EQ(ui("lodgingRow2.icon").picture(), "cross") << "the rows show what the new life owns";

  // The video has to report that it is loaded before the press; otherwise the press only puts a
  // notice on the death panel.
  FireAd("video", "loaded");
  MustPress("GameManager.WatchVide");
  ClearClicks();
  FireAd("video", "rewarded 10 coins");
  EXPECT_FALSE(ui("diePanel").shown());
  EXPECT_EQ(record().health, 150) << "150 + 50, capped at the total";
  EXPECT_EQ(record().hunger, 150);
  EXPECT_EQ(store.GetInt("Health", 0), 150);
  EXPECT_EQ(store.GetInt("Hunger", 0), 150);
  // The player has a screen and both bars to act on.
  EXPECT_TRUE(Visible("mainPanel"));
  EXPECT_TRUE(Visible("topPanel"));
  EXPECT_TRUE(Visible("bottomPanel"));
  EXPECT_EQ(Field("GameManager.currentPanel"), "mainPanel");
  EXPECT_EQ(Text("topPanelInfo.cashText"), "5");
  EXPECT_EQ(Clicks(), 0);
  EXPECT_EQ(Press("GameManager.OnClickJobs"), "");
}

// The revived life is the same character, kept in the store, so the next
// start goes on with it rather than wiping it for a character creation.
TEST_F(LifeTest, ARevivedLifeKeepsItsCharacterAcrossARestart) {
  Boot();
  CreateCharacter("Alex", 6);
  // Far from a new life's cash, so money carried over from the dead life would stand out. The
  // death sets it to 5 and the one job done after the revival brings it to 6.
  record().cash = 900;
  MustCall("GameManager.Die", "0");
  EXPECT_EQ(store.GetString("Name", "?"), "") << "the death resets the record at once";
  FireAd("video", "loaded");
  MustPress("GameManager.WatchVide");
  FireAd("video", "rewarded 10 coins");
  EXPECT_EQ(store.GetString("Name", "?"), "Alex");
  EXPECT_EQ(store.GetString("Gender", "?"), "Female");
  EXPECT_EQ(store.GetInt("Avatar", 0), 6);
  EXPECT_EQ(ui("avatarImage").picture(), "Profile6");
  MustPress("GameManager.OnClickJobs");
  MustPress("JobsPanelScript.OnClickJobs");
  MustPress("JobsPanelScript.OnClickJob1");

  const int startsBefore = LoggedCount("Start career");
  Reopen();
  // That line is logged when a new life begins, so an unchanged count shows that the reopened game
  // went on with the stored one.
  EXPECT_EQ(LoggedCount("Start career"), startsBefore);
  EXPECT_TRUE(Visible("mainPanel"));
  EXPECT_EQ(record().player.name, "Alex");
  EXPECT_EQ(record().cash, 6) << "the revived life's cash, not the dead one's";
  EXPECT_EQ(Text("topPanelInfo.cashText"), "6");
  EXPECT_EQ(ui("avatarImage").picture(), "Profile6");
}

// Without a video there is no one to revive: a late reward after the restart
// raises the new life's needs but gives it no name.
TEST_F(LifeTest, ARestartWithoutAVideoBeginsWithCharacterCreation) {
  Boot();
  CreateCharacter();
  MustCall("GameManager.Die", "1");
  FireAd("video", "loaded");
  MustPress("GameManager.WatchVide");
  // Restarting while the video is still running gives up the dead character, so the reward that
  // arrives afterwards has no name to put back.
  MustPress("GameManager.RestartLife");
  Advance(3.0);
  ASSERT_TRUE(Visible("playerInfoPanel"));
  FireAd("video", "rewarded 10 coins");
  EXPECT_EQ(store.GetString("Name", "?"), "");
  Reopen();
  EXPECT_TRUE(Visible("playerInfoPanel"));
}

// A second death before the reward keeps the character of the first.
TEST_F(LifeTest, TwoDeathsBeforeTheRewardReviveTheSameCharacter) {
  Boot();
  CreateCharacter("Kim", 2);
  MustCall("GameManager.Die", "0");
  // By now the first death has already blanked the record. Keeping the character again at this
  // point would replace Kim with an empty one, and the reward would then revive nobody.
  MustCall("GameManager.Die", "1");
  FireAd("video", "loaded");
  MustPress("GameManager.WatchVide");
  FireAd("video", "rewarded 10 coins");
  EXPECT_EQ(store.GetString("Name", "?"), "Kim");
  EXPECT_EQ(store.GetInt("Avatar", 0), 2);
}

TEST_F(LifeTest, RevivalAfterAFoodDeathLeavesTheShopOpenWithItsBackButton) {
  core::Content content = lifetest::TestContent();
  content.catalogue.totalHealth = 200;  // so that the reward shows in the readouts
  Boot(content);
  CreateCharacter();
  record().health = 3;
  record().hunger = 100;
  MustPress("MainPanelScript.OnClickHunger");
  MustPress("MainPanelScript.OnClickBuyFood", "0");
  ASSERT_TRUE(Visible("diePanel"));
  FireAd("video", "loaded");
  MustPress("GameManager.WatchVide");
  FireAd("video", "rewarded 50 coins");
  EXPECT_FALSE(ui("diePanel").shown());
  EXPECT_TRUE(Visible("hungerPanel"));
  EXPECT_FALSE(ui("mainPanel").shown()) << "a shop is showing, so no screen is added beneath it";
  // The new life starts at 150 and the reward adds 50. With the usual total of 150 the cap would
  // hide the gain, hence the raised total.
  EXPECT_EQ(Text("hungerPanelInfo.healthText"), "200 / 200") << "the shop shows the revived life";
  EXPECT_EQ(Text("hungerPanelInfo.cashText"), "5");
  MustPress("MainPanelScript.OnClickBack", "hungerPanel");
  EXPECT_TRUE(Visible("mainPanel"));
  EXPECT_TRUE(Visible("bottomPanel"));
}

// The two totals lie on either side of 150 + 50: health stops at its total of 160, while hunger
// reaches 200, well under 300.
TEST_F(LifeTest, RewardIsCappedAtTheTotalsAndWritesHungerFirst) {
  core::Content content = lifetest::TestContent();
  content.catalogue.totalHealth = 160;
  content.catalogue.totalHunger = 300;
  Boot(content);
  CreateCharacter();
  MustCall("GameManager.Die", "1");
  // Runs the reward without a video. The needs are written first, then the character kept from the
  // death is put back key by key.
  EXPECT_EQ(CallWrites("GameManager.RewardUser"),
            (std::vector<std::string>{"Hunger", "Health", "Name", "Gender", "Avatar"}));
  EXPECT_EQ(record().health, 160);
  EXPECT_EQ(record().hunger, 200);
  EXPECT_EQ(store.GetInt("Health", 0), 160);
  EXPECT_EQ(store.GetInt("Hunger", 0), 200);
}

TEST_F(LifeTest, NoVideoReadyKeepsTheDeathPanel) {
  Boot();
  CreateCharacter();
  MustCall("GameManager.Die", "0");
  // No video has been reported as loaded here, so the press must leave the player on the death
  // panel with a notice, and the restart below must still work.
  MustPress("GameManager.WatchVide");
  EXPECT_TRUE(Logged("Reward based video ad is not ready yet"));
  EXPECT_TRUE(Visible("diePanel"));
  EXPECT_EQ(Text("dieNoticeText"), "The video is not ready yet, try again in a moment");
  EXPECT_EQ(Press("GameManager.RestartLife"), "");
}

}  // namespace
