// The controller's start-up, list marking and navigation, and the readout
// refresh rules.
#include "tests/unit/game_fixture.h"

namespace {

using lifetest::GameTest;

// The tests fill the store before Boot(), because start-up chooses its path from it: with a Name
// the main screen opens, without one the life is reset and character creation shows.
class Controller : public GameTest {};

const char* const kLists[] = {"lodgingContent", "transportContent", "weaponContent",
                              "educationContent", "crimminalSkillsContent", "specialSkillsContent"};

// Reads the picture on the row's third child, which must exist. A row without a picture gives
// "none", which equals neither "tick" nor "cross", so a lost icon fails the comparison.
std::string Icon(platform::ui::Tree& ui, const std::string& list, std::size_t row) {
  return ui.Get(list).child(row)->child(2)->picture().value_or("none");
}

// No Name is stored, so this counts as a first run; the leftover cash of 777 shows that the reset
// overwrites old values and does not merely fill in absent ones.
TEST_F(Controller, FirstRunResetsAndShowsOnlyCharacterCreation) {
  store.SetInt("Cash", 777);
  store.SetInt("Sound", 0);
  Boot();
  EXPECT_TRUE(Logged("Start career"));
  EXPECT_EQ(store.GetInt("Cash", 0), 5);
  // The fallback is 1, so a reset that erased the key would read as 1 and fail; only the stored 0
  // passes.
  EXPECT_EQ(store.GetInt("Sound", 1), 0) << "the player's sound switch is not part of a life";
  EXPECT_EQ(Field("GameManager.currentPanel"), "playerInfoPanel");
  for (const char* panel : {"mainPanel", "jobsPanel", "skillsPanel", "itemsPanel", "settingsPanel", "topPanel",
                            "bottomPanel", "diePanel", "tutorialPanel"}) {
    EXPECT_FALSE(Visible(panel)) << panel;
  }
  EXPECT_TRUE(Visible("playerInfoPanel"));
  for (const char* list : kLists) {
    for (std::size_t row = 0; row < ui(list).childCount(); ++row) {
      // A new life owns just the first lodging and the first transport; the other rows of those
      // lists, and the four remaining lists, start crossed.
      const bool ticked = row == 0 && (std::string(list) == "lodgingContent" || std::string(list) == "transportContent");
      EXPECT_EQ(Icon(game->ui(), list, row), ticked ? "tick" : "cross") << list << " " << row;
    }
  }
  EXPECT_EQ(store.commits(), 1) << "the start-up writes are committed as one event";
}

TEST_F(Controller, ReturningPlayerSeesTheMainScreenAndTicksExactlyWhereFlagsAreOne) {
  store.SetString("Name", "Alex");
  // The number at the end of a key is the row in its list, counted from 0: Weapon2 ticks row 2 of
  // weaponContent and leaves row 1 crossed.
  store.SetInt("Weapon2", 1);
  store.SetInt("EducationSkills1", 2);  // only exactly 1 owns
  store.SetInt("SpecialSkills5", 1);
  Boot();
  EXPECT_FALSE(Logged("Start career"));
  EXPECT_TRUE(Visible("mainPanel"));
  EXPECT_TRUE(Visible("topPanel"));
  EXPECT_TRUE(Visible("bottomPanel"));
  EXPECT_EQ(Field("GameManager.currentPanel"), "mainPanel");
  EXPECT_EQ(Icon(game->ui(), "weaponContent", 2), "tick");
  EXPECT_EQ(Icon(game->ui(), "weaponContent", 1), "cross");
  EXPECT_EQ(Icon(game->ui(), "educationContent", 1), "cross");
  EXPECT_EQ(Icon(game->ui(), "specialSkillsContent", 5), "tick");
}

TEST_F(Controller, NavigationHidesTheCurrentScreenShowsTheTargetAndClicks) {
  store.SetString("Name", "Alex");
  store.SetInt("Sound", 1);
  Boot();
  // The order matters: the walk starts on mainPanel and returns to it last, so each step leaves a
  // different screen whose hiding can be checked.
  const std::vector<std::pair<std::string, std::string>> tabs = {
      {"GameManager.OnClickJobs", "jobsPanel"},         {"GameManager.OnClickEducation", "skillsPanel"},
      {"GameManager.OnClickItems", "itemsPanel"},       {"GameManager.OnClickSettings", "settingsPanel"},
      {"GameManager.OnClickMain", "mainPanel"},
  };
  std::string previous = "mainPanel";
  for (const auto& [handler, panel] : tabs) {
    // Clicks add up over presses, so the count is cleared before each one to let the check below
    // expect exactly 1.
    ClearClicks();
    MustPress(handler);
    EXPECT_TRUE(Visible(panel)) << handler;
    if (previous != panel) {
      EXPECT_FALSE(Visible(previous)) << handler;
    }
    EXPECT_EQ(Field("GameManager.currentPanel"), panel);
    EXPECT_EQ(Clicks(), 1) << handler;
    previous = panel;
  }
}

TEST_F(Controller, PressingTheShownScreenAgainRerunsTheMainSummary) {
  store.SetString("Name", "Alex");
  Boot();
  // Changes the record behind the screen's back. The text can show 40 only if the press reruns the
  // summary, since the panel is already the current one.
  record().player.years = 40;
  MustPress("GameManager.OnClickMain");
  EXPECT_TRUE(Visible("mainPanel"));
  EXPECT_EQ(Text("ageText"), "40 Years 0 Days");
}

TEST_F(Controller, CoveredAndHiddenButtonsCannotBePressed) {
  // With no Name the game stands on character creation, so the jobs button is refused as hidden.
  // After creation it is visible, and only the tutorial panel laid over it makes the press fail,
  // this time as covered.
  Boot();
  EXPECT_NE(Press("GameManager.OnClickJobs").find("hidden"), std::string::npos);
  CreateCharacter();
  ui("tutorialPanel").Show();
  EXPECT_NE(Press("GameManager.OnClickJobs").find("covered by"), std::string::npos);
  EXPECT_EQ(Field("GameManager.currentPanel"), "mainPanel");
}

TEST_F(Controller, BadHandlerNamesAndArgumentsAreRefusedWithoutChange) {
  Boot();
  struct Case {
    const char* handler;
    const char* arg;
  };
  // In order: an unknown handler, a word for a number, a number above the int limit of 2147483647,
  // a missing argument, an argument the handler does not take, and a panel that does not exist.
  for (const Case& c : std::vector<Case>{{"GameManager.NoSuch", ""},
                                         {"GameManager.OnClickChooseAvatar", "two"},
                                         {"GameManager.OnClickChooseAvatar", "99999999999"},
                                         {"GameManager.OnClickChooseAvatar", ""},
                                         {"GameManager.OnClickMain", "3"},
                                         {"MainPanelScript.OnClickBack", "noSuchPanel"}}) {
    // Start-up has already written to the store, and those writes must not count against the
    // refused call.
    store.ClearJournal();
    EXPECT_NE(game->Call(c.handler, c.arg), "") << c.handler << " " << c.arg;
    EXPECT_TRUE(store.Journal().empty());
  }
}

struct BarCase {
  int value;
  int total;
  float fill;
  const char* text;
};

class Readouts : public GameTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(Readouts, FullRefreshDividesInFloatAndShowsValueOverTotal) {
  const BarCase c = GetParam();
  core::Content content = lifetest::TestContent();
  content.catalogue.totalHunger = c.total;
  // The Name keeps start-up from resetting the life, which would replace the cash set below with
  // 5.
  store.SetString("Name", "Alex");
  store.SetInt("Hunger", c.value);
  store.SetInt("Cash", 1250);
  store.SetInt("BankCash", -40);
  Boot(content);
  EXPECT_NEAR(ui("mainPanelInfo.hungerProgress").fill(), c.fill, 1e-4);
  EXPECT_EQ(Text("mainPanelInfo.hungerText"), c.text);
  EXPECT_EQ(Text("mainPanelInfo.cashText"), "1250");
  EXPECT_EQ(Text("mainPanelInfo.bankCashText"), "-40");
}

// Integer division would turn 100 / 150 into 0 instead of about 0.667, and a fixed total of 150
// would turn 75 / 300 into 0.5 instead of 0.25. The value of -5 shows that neither the fill nor
// the text is clamped at zero.
INSTANTIATE_TEST_SUITE_P(Bars, Readouts,
                         ::testing::Values(BarCase{0, 150, 0.0f, "0 / 150"}, BarCase{150, 150, 1.0f, "150 / 150"},
                                           BarCase{100, 150, 100.0f / 150.0f, "100 / 150"},
                                           BarCase{-5, 150, -5.0f / 150.0f, "-5 / 150"},
                                           BarCase{75, 300, 0.25f, "75 / 300"}));

// The job pays 1, so the life holds 6 while the top bar still says 5; OnClickBack is what
// refreshes it.
TEST_F(Controller, TheTopBarKeepsItsLastRefreshUntilTheWayBack) {
  store.SetString("Name", "Alex");
  Boot();
  MustPress("GameManager.OnClickJobs");
  MustPress("JobsPanelScript.OnClickBank");
  MustPress("JobsPanelScript.OnClickBack", "bankPanel");
  const std::string before = Text("topPanelInfo.cashText");
  EXPECT_EQ(before, "5");
  MustPress("JobsPanelScript.OnClickJobs");
  MustPress("JobsPanelScript.OnClickJob1");
  EXPECT_EQ(Text("topPanelInfo.cashText"), before);
  MustPress("JobsPanelScript.OnClickBack", "officeJobsPanel");
  EXPECT_EQ(Text("topPanelInfo.cashText"), "6");
}

TEST_F(Controller, GamesCanBeBuiltAndTornDownManyTimes) {
  for (int i = 0; i < 5; ++i) {
    Boot();
    EXPECT_EQ(game::GameManager::instance, &gm());
    // Destroying the game must clear the singleton, or the next round's Boot() would find a stale
    // instance.
    game.reset();
    EXPECT_EQ(game::GameManager::instance, nullptr);
  }
}

}  // namespace

namespace {

TEST_F(Controller, APlayerIsToldOnceWhenProgressIsNotBeingSavedAndNothingIsLost) {
  store.SetString("Name", "Alex");
  Boot();
  MustPress("GameManager.OnClickJobs");
  MustPress("JobsPanelScript.OnClickJobs");
  store.FailCommitsWith("progress is not being saved: the disk is full");
  MustPress("JobsPanelScript.OnClickJob1");
  EXPECT_TRUE(Visible("infoPanel"));
  // A search from the end limited to position 0 is a "starts with" test: the notice opens with the
  // store's message, its first letter made a capital, and more text follows the line break.
  EXPECT_EQ(Text("infoPanelText").rfind("Progress is not being saved: the disk is full\n", 0), 0u);
  Advance(3);
  EXPECT_TRUE(Visible("infoPanel")) << "the notice waits until the player has read it";
  MustPress("GameManager.OnClickInfo");
  EXPECT_FALSE(Visible("infoPanel"));
  MustPress("JobsPanelScript.OnClickJob1");
  EXPECT_FALSE(Visible("infoPanel")) << "told once, not at every press";
  // Starting cash of 5 plus two jobs at 1 each, although neither could be committed.
  EXPECT_EQ(record().cash, 7) << "play goes on in memory";
  const int commitsBefore = store.commits();
  // An empty text ends the failure. The next press then makes a single commit that also carries
  // the writes held back so far, so the store goes straight to 8.
  store.FailCommitsWith("");
  MustPress("JobsPanelScript.OnClickJob1");
  EXPECT_EQ(store.commits(), commitsBefore + 1);
  EXPECT_TRUE(store.Peek("Cash") && std::get<int>(*store.Peek("Cash")) == 8);
  EXPECT_FALSE(store.HasPendingWrites()) << "the recovered commit wrote everything";

  // Saving fails again after it had worked: the player is told again.
  store.FailCommitsWith("progress is not being saved: the disk is full");
  MustPress("JobsPanelScript.OnClickJob1");
  EXPECT_TRUE(Visible("infoPanel"));
  EXPECT_EQ(Text("infoPanelText").rfind("Progress is not being saved", 0), 0u);
}

// Trouble the store meets between events, with every commit kept, goes to the
// log; once it keeps happening the player is told too.
TEST_F(Controller, StoreTroubleBetweenEventsIsLoggedAndToldWhenItKeepsHappening) {
  store.SetString("Name", "Alex");
  Boot();
  store.MeetTrouble("progress is saved, but its journal cannot be folded in", false);
  // The trouble reaches the game as a task posted to its loop, so nothing can be seen until the
  // posted tasks have run.
  game->loop().RunPosted();
  EXPECT_FALSE(Visible("infoPanel"));
  EXPECT_EQ(std::count(logs.begin(), logs.end(), "progress is saved, but its journal cannot be folded in"), 1);
  store.MeetTrouble("progress is saved, but its journal cannot be folded in", true);
  game->loop().RunPosted();
  EXPECT_TRUE(Visible("infoPanel"));
  EXPECT_EQ(Text("infoPanelText").rfind("Progress is saved, but its journal cannot be folded in", 0), 0u);
  game.reset();
  store.MeetTrouble("after the game", true);  // no game is left to tell: nothing happens
}

// The notice of a failed save is never lost behind the tutorial or under
// another message: it is on top, and it comes back until it is tapped away.
TEST_F(Controller, TheSaveFailureNoticeIsSeenOverTheTutorialAndAfterOtherMessages) {
  Boot();
  MustPress("GameManager.OnClickChooseAvatar", "1");
  ui("nameText").SetText("Alex");
  // Set before Proceed, so the save made on finishing creation is the one that fails and the
  // notice arrives together with the tutorial.
  store.FailCommitsWith("progress is not being saved: the disk is full");
  MustPress("GameManager.OnClickProceed");
  ASSERT_TRUE(Visible("tutorialPanel"));
  const std::string notice = Text("infoPanelText");
  ASSERT_EQ(notice.rfind("Progress is not being saved", 0), 0u);
  EXPECT_EQ(game->ui().HitTest(180, 320), &ui("infoPanel")) << "the box lies above the tutorial";
  while (Visible("tutorialPanel")) {
    // Tutorial pages are tapped where the box is not.
    const auto* top = game->ui().HitTest(180, 100);
    // If the box covered this point the taps would land on it and not on the tutorial; the fatal
    // check ends the test then instead of letting the loop run on.
    ASSERT_NE(top, &ui("infoPanel"));
    game->ClickAt(180, 100);
  }
  EXPECT_TRUE(Visible("infoPanel")) << "still there once the tutorial has closed";
  EXPECT_EQ(Text("infoPanelText"), notice);

  // A message over the notice: the notice comes back at the message's end,
  // and after a tap that closes the message early.
  store.FailCommitsWith("");
  MustCall("GameManager.NotEnoughCash");
  EXPECT_EQ(Text("infoPanelText"), "Not enough cash");
  Advance(2);
  EXPECT_TRUE(Visible("infoPanel"));
  EXPECT_EQ(Text("infoPanelText"), notice);
  MustCall("GameManager.HealthLow");
  // The first tap closes only the health message and uncovers the notice; a second one is needed
  // to dismiss the notice itself.
  MustPress("GameManager.OnClickInfo");
  EXPECT_TRUE(Visible("infoPanel"));
  EXPECT_EQ(Text("infoPanelText"), notice);
  MustPress("GameManager.OnClickInfo");
  EXPECT_FALSE(Visible("infoPanel"));
  Advance(5);
  EXPECT_FALSE(Visible("infoPanel")) << "read once, gone for good";
}

}  // namespace

// Two games at once (as the tests and tools build them): each game's screens
// work for its own controller, never for the one that claimed the singleton,
// and each game answers which screen is current for itself.
TEST_F(Controller, EachGamesScreensWorkForTheirOwnController) {
  Boot();
  CreateCharacter();
  const int firstCash = record().cash;

  // The store and the world are declared before the second game, so they are destroyed after it
  // and outlive its use of them.
  platform::MemoryPrefStore secondStore;
  app::Headless secondWorld;
  app::Backends secondBackends =
      secondWorld.BackendsFor(secondStore, lifetest::TestContent(), platform::AppIdentity{"com.example.lifesim", "lifesim"}, true);
  app::Game second(secondBackends);
  // This is what gives the test its force: a screen of the second game that went through the
  // singleton would pay the first game's life.
  ASSERT_EQ(game::GameManager::instance, &gm()) << "the first game keeps the singleton";
  auto press = [&second](const std::string& handler, const std::string& arg = "") {
    const std::string error = second.Press(handler, arg);
    EXPECT_EQ(error, "") << handler << " " << arg;
  };
  press("GameManager.OnClickChooseAvatar", "1");
  second.ui().Get("nameText").SetText("Sam");
  press("GameManager.OnClickProceed");
  // The tutorial opened by Proceed would cover the buttons and have the next press refused, so it
  // is put away directly.
  second.ui().Get("tutorialPanel").Hide();
  const int secondCash = secondStore.GetInt("Cash", -1);
  press("GameManager.OnClickJobs");
  press("JobsPanelScript.OnClickJobs");
  press("JobsPanelScript.OnClickJob1");

  EXPECT_NE(secondStore.GetInt("Cash", -1), secondCash) << "the second game's job paid its own life";
  EXPECT_EQ(record().cash, firstCash) << "the first game's life is untouched";
  EXPECT_EQ(store.GetInt("Cash", -1), firstCash);
  // Opening the job list and working there leaves jobsPanel as the current screen, while the first
  // game is still on its own main screen.
  EXPECT_EQ(second.CurrentPanel(), "jobsPanel");
  EXPECT_EQ(game->CurrentPanel(), "mainPanel");
  EXPECT_EQ(Field("GameManager.currentPanel"), game->CurrentPanel()) << "the typed call and the driver's field agree";
}
