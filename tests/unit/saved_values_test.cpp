// Saved values from a damaged or hand-edited store: current items outside
// their lists, owned flags other than 0 and 1, odd sound values, numbers at
// the int limits and values of the wrong type. The game keeps its rules
// where they speak (only exactly 1 owns; only a sound of exactly 1 clicks),
// shows no name rather than a wrong one, and takes every press of a tour of
// the whole game without failing.
#include <climits>
#include <tuple>

#include "tests/unit/game_fixture.h"

namespace {

using lifetest::GameTest;
using lifetest::TestContent;

// The tests follow one pattern: fill the store with odd values, boot the game on it, check what
// those values show or do, then often run the tour to see that the rest of the game copes with
// them.
class SavedValues : public GameTest {
 protected:
  // A returning player's store, edited as the case says, and the game started on it.
  void BootWith(const std::vector<std::pair<std::string, int>>& edits) {
    // The store is filled completely before Boot, because the record is loaded from it there. A
    // name held as text is what makes this a returning player and not a first run.
    Wipe();
    store.SetString("Name", "Alex");
    store.SetString("Gender", "Male");
    store.SetInt("Avatar", 1);
    // The edits come last, so an edit of Avatar replaces the 1 written just above.
    for (const auto& [key, value] : edits) store.SetInt(key, value);
    Boot();
  }

  // Presses as a player would where the button can be pressed; a death on
  // the way ends the tour on the death panel.
  void Try(const std::string& handler, const std::string& arg = "") {
    // Once the death panel is up, the remaining presses of a tour fall through here, so a life
    // that ends halfway is no failure.
    if (Visible("diePanel")) return;
    DismissMessage();
    Press(handler, arg);
  }
  // Handlers take the row as decimal text, so three rows are tried with "0", "1" and "2".
  void Rows(const std::string& buy, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) Try(buy, std::to_string(i));
  }

  // Every screen, shop, unlock, job and transfer once, a day passing and a
  // reopening of the game: none of it may fail on the values the store held.
  void Tour() {
    const auto& c = TestContent();
    // Some tests start the tour with the office jobs still open, so that panel is closed first.
    Try("JobsPanelScript.OnClickBack", "officeJobsPanel");
    Try("GameManager.OnClickMain");
    Try("MainPanelScript.OnClickHunger");
    Rows("MainPanelScript.OnClickBuyFood", c.foods.size());
    Try("MainPanelScript.OnClickBack", "hungerPanel");
    Try("MainPanelScript.OnClickHealth");
    Rows("MainPanelScript.OnClickBuyMedicine", c.medicines.size());
    Try("MainPanelScript.OnClickBack", "healthPanel");
    Try("GameManager.OnClickItems");
    // Each entry holds the handler that opens a list, the one that buys from it, the panel to
    // close and the number of rows. The counts come from the test content, so longer lists are
    // covered without a change here.
    for (const auto& [open, buy, panel, count] :
         {std::tuple{"ItemsPanelScript.OnClickLodging", "ItemsPanelScript.OnClickBuyLodging", "lodgingPanel",
                     c.lodgingNames.size()},
          std::tuple{"ItemsPanelScript.OnClickTransport", "ItemsPanelScript.OnClickBuyTransport", "transportPanel",
                     c.transportNames.size()},
          std::tuple{"ItemsPanelScript.OnClickWeapons", "ItemsPanelScript.OnClickBuyWeapon", "weaponsPanel",
                     c.weaponNames.size()}}) {
      Try(open);
      Rows(buy, count);
      Try("ItemsPanelScript.OnClickBack", panel);
    }
    Try("GameManager.OnClickEducation");
    for (const auto& [open, unlock, panel, count] :
         {std::tuple{"SkillsPanelScript.OnClickEducation", "SkillsPanelScript.OnClickUnlockEducationSkills",
                     "educationPanel", c.educationNames.size()},
          std::tuple{"SkillsPanelScript.OnClickCriminalSkills", "SkillsPanelScript.OnClickUnlockCriminalSkills",
                     "criminalSkillsPanel", c.criminalSkillNames.size()},
          std::tuple{"SkillsPanelScript.OnClickSpecialSkills", "SkillsPanelScript.OnClickUnlockSpecialSkills",
                     "specialSkillsPanel", c.specialSkillNames.size()}}) {
      Try(open);
      Rows(unlock, count);
      Try("SkillsPanelScript.OnClickBack", panel);
    }
    Try("GameManager.OnClickJobs");
    Try("JobsPanelScript.OnClickJobs");
    // The job handlers carry their number in the name, counted from 1, unlike the shop rows, which
    // pass an index from 0.
    for (int job = 1; job <= 12; ++job) Try("JobsPanelScript.OnClickJob" + std::to_string(job));
    Try("JobsPanelScript.OnClickBack", "officeJobsPanel");
    Try("JobsPanelScript.OnClickCriminalJobs");
    for (int job = 1; job <= 8; ++job) Try("JobsPanelScript.OnClickCriminalJob" + std::to_string(job));
    Try("JobsPanelScript.OnClickBack", "criminalJobsPanel");
    Try("JobsPanelScript.OnClickBank");
    for (const char* transfer : {"JobsPanelScript.OnClickDeposit", "JobsPanelScript.OnClickWithdraw"}) {
      // The amount is entered anew for each transfer, so the withdrawal does not depend on what
      // the deposit leaves in the field.
      ui("inputFieldText").SetText("1");
      Try(transfer);
    }
    Try("JobsPanelScript.OnClickBack", "bankPanel");
    Try("GameManager.OnClickSettings");
    // Pressed twice, so the switch is taken from the stored value and then from the value it has
    // just set.
    Try("SettingsPanelScript.OnClickSound");
    Try("SettingsPanelScript.OnClickSound");
    // Age is called directly, not pressed, so a day passes even when a death has cut the presses
    // short.
    MustCall("GameManager.Age");
    Advance(6);
    Reopen();
    Try("GameManager.OnClickMain");
    // A handler that fails leaves a log line beginning with "event failed", so the log is where
    // the tour's result is read.
    for (const auto& line : logs) EXPECT_NE(line.rfind("event failed", 0), 0u) << line;
  }

  // Reads the tick or cross from the third child of a list's row. A row without a picture gives
  // "none", which matches neither, so a missing icon fails the comparison.
  std::string Icon(const std::string& list, std::size_t row) {
    return ui(list).child(row)->child(2)->picture().value_or("none");
  }
};

TEST_F(SavedValues, ACurrentItemOutsideItsListShowsNoName) {
  const auto& c = TestContent();
  // Each size is also the first index past the end of its list, the nearest wrong value the cases
  // can hold.
  const int lodgings = static_cast<int>(c.lodgingNames.size());
  const int transports = static_cast<int>(c.transportNames.size());
  const int degrees = static_cast<int>(c.educationNames.size());
  struct Case {
    const char* key;
    int value;
    const char* label;
    std::string shown;
  };
  // Each list gets a valid index, the one just past the end, and negative values down to INT_MIN.
  // Education differs at -1, which stands for no degree and shows "none"; -2 is merely out of
  // range and shows nothing.
  const Case cases[] = {
      {"CurrentLodging", 3, "lodgingText", c.lodgingNames[3]},
      {"CurrentLodging", lodgings, "lodgingText", ""},
      {"CurrentLodging", -1, "lodgingText", ""},
      {"CurrentLodging", INT_MAX, "lodgingText", ""},
      {"CurrentLodging", INT_MIN, "lodgingText", ""},
      {"CurrentTransport", 2, "transportText", c.transportNames[2]},
      {"CurrentTransport", transports, "transportText", ""},
      {"CurrentTransport", -7, "transportText", ""},
      {"CurrentTransport", INT_MIN, "transportText", ""},
      {"CurrentEducation", -1, "educationText", "none"},
      {"CurrentEducation", 0, "educationText", c.educationNames[0]},
      {"CurrentEducation", degrees, "educationText", ""},
      {"CurrentEducation", -2, "educationText", ""},
      {"CurrentEducation", INT_MAX, "educationText", ""},
      {"CurrentEducation", INT_MIN, "educationText", ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.key) + " " + std::to_string(k.value));
    BootWith({{k.key, k.value}});
    EXPECT_EQ(Text(k.label), k.shown);
    // The tour comes after the check because its purchases and unlocks can change the current
    // item.
    Tour();
  }
}

TEST_F(SavedValues, ARentedLodgingCountsDownWhateverTheDaysLeftHold) {
  // The rent has run out however far below zero the count was edited.
  for (const int daysLeft : {INT_MIN, -5, 0, 1}) {
    SCOPED_TRACE(daysLeft);
    // The lodging has to be both owned and current for the rent to count, so all three values are
    // edited together.
    BootWith({{"Lodging1", 1}, {"CurrentLodging", 1}, {"DaysInRent", daysLeft}});
    MustCall("GameManager.Age");
    EXPECT_EQ(record().currentLodging, 0);
    EXPECT_EQ(store.GetInt("Lodging1", -1), 0);
    // Counting goes on below zero, from -5 to -6 and from 0 to -1, but INT_MIN has no room left
    // and stays. The test singles it out as well, since INT_MIN - 1 would overflow in the expected
    // value itself.
    EXPECT_EQ(store.GetInt("DaysInRent", 0), daysLeft == INT_MIN ? INT_MIN : daysLeft - 1);
    EXPECT_EQ(Icon("lodgingContent", 1), "cross");
  }
}

TEST_F(SavedValues, OnlyAFlagOfExactlyOneOwns) {
  // Taken from the catalogue, so the sum checked below follows the test content if its prices
  // change.
  const int price = TestContent().catalogue.transportPrices[1];
  for (const int flag : {2, -1, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(flag);
    BootWith({{"Transport1", flag}, {"Cash", 100000}});
    EXPECT_EQ(Icon("transportContent", 1), "cross");
    // The second office job needs transport 1: refused, nothing paid.
    MustPress("GameManager.OnClickJobs");
    MustPress("JobsPanelScript.OnClickJobs");
    MustPress("JobsPanelScript.OnClickJob2");
    // Working would have changed the cash, so an unchanged amount shows that the job was really
    // refused.
    EXPECT_EQ(record().cash, 100000);
    EXPECT_TRUE(Logged("not eligible for job"));
    // Not owned, so it can be bought, and from then on it owns.
    MustPress("JobsPanelScript.OnClickBack", "officeJobsPanel");
    // The refusal has put up a message, which is dismissed before going on to the shop.
    MustPress("GameManager.OnClickItems");
    DismissMessage();
    MustPress("ItemsPanelScript.OnClickTransport");
    MustPress("ItemsPanelScript.OnClickBuyTransport", "1");
    EXPECT_FALSE(Logged("already purchased"));
    EXPECT_EQ(store.GetInt("Transport1", 0), 1);
    // Exactly one price is gone: the odd flag neither made the item free nor had it paid for
    // twice.
    EXPECT_EQ(record().cash, 100000 - price);
    EXPECT_EQ(Icon("transportContent", 1), "tick");
  }
}

TEST_F(SavedValues, FlagsOfEveryKindOtherThanOneShowACrossAndTheTourHolds) {
  const char* const keys[][2] = {{"Lodging3", "lodgingContent"},         {"Weapon0", "weaponContent"},
                                 {"EducationSkills2", "educationContent"}, {"CriminalSkills0", "crimminalSkillsContent"},
                                 {"SpecialSkills5", "specialSkillsContent"}};
  for (const auto& [key, list] : keys) {
    for (const int flag : {2, -1, INT_MIN}) {
      SCOPED_TRACE(std::string(key) + " " + std::to_string(flag));
      BootWith({{key, flag}, {"Cash", 1000000}});
      // The row is the last digit of the key, so "EducationSkills2" gives 2. This holds for
      // indices 0 to 9 only; a key such as "Weapon10" would need other handling.
      const std::size_t row = static_cast<std::size_t>(std::string(key).back() - '0');
      EXPECT_EQ(Icon(list, row), "cross");
      Tour();
    }
  }
}

TEST_F(SavedValues, TheFirstLodgingAndTransportAreOwnedWhateverTheStoreSays) {
  for (const int flag : {0, 2, -1, INT_MIN}) {
    SCOPED_TRACE(flag);
    BootWith({{"Lodging0", flag}, {"Transport0", flag}});
    EXPECT_EQ(record().lodging[0], 1);
    EXPECT_EQ(record().transport[0], 1);
    EXPECT_EQ(Icon("lodgingContent", 0), "tick");
    EXPECT_EQ(Icon("transportContent", 0), "tick");
    // The default of 99 is none of the flags tried, so a key that had gone missing would not pass
    // for an unchanged one.
    EXPECT_EQ(store.GetInt("Lodging0", 99), flag) << "the forcing writes nothing";
  }
}

// The value 2 would not count as owned in the shop, yet here it satisfies the demand for the
// earlier degree, where anything but zero will do. The two rules differ, and bringing them into
// line would break this test or the ones above.
TEST_F(SavedValues, AnEarlierDegreeOfAnyValueButZeroCountsAsDone) {
  const int price = TestContent().catalogue.educationSkillsPrice[1];
  // The cash is the price to the last dollar, so a purchase that leaves nothing over has to go
  // through.
  BootWith({{"EducationSkills0", 2}, {"Cash", price}});
  MustPress("GameManager.OnClickEducation");
  MustPress("SkillsPanelScript.OnClickEducation");
  MustPress("SkillsPanelScript.OnClickUnlockEducationSkills", "1");
  EXPECT_FALSE(Logged("complete earlier degrees first"));
  EXPECT_EQ(store.GetInt("EducationSkills1", 0), 1);
  EXPECT_EQ(store.GetInt("CurrentEducation", 0), 1);
}

// Sound is on at exactly 1, for the click and the picture alike; the switch
// turns any other value on.
TEST_F(SavedValues, OnlyASoundOfExactlyOneClicksAndShowsSoundOn) {
  // Every value but 1 counts as off, including those a plain test for non-zero would take for on.
  for (const int stored : {7, 2, -1, INT_MIN, INT_MAX, 0}) {
    SCOPED_TRACE(stored);
    BootWith({{"Sound", stored}});
    // Counting starts after the boot, so only the presses below are measured.
    ClearClicks();
    MustPress("GameManager.OnClickSettings");
    MustPress("GameManager.OnClickJobs");
    MustPress("JobsPanelScript.OnClickJobs");
    MustPress("JobsPanelScript.OnClickJob1");
    MustPress("JobsPanelScript.OnClickBack", "officeJobsPanel");
    EXPECT_EQ(Clicks(), 0);
    MustPress("GameManager.OnClickSettings");
    EXPECT_EQ(ui("soundImage").picture().value_or(""), "soundOff");
    MustPress("SettingsPanelScript.OnClickSound");
    EXPECT_EQ(store.GetInt("Sound", 0), 1);
    // The one click is the switch's own: the sound is already on when the press is answered. It
    // also shows that reopening the settings just before was silent.
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(ui("soundImage").picture().value_or(""), "soundOn");
  }
}

TEST_F(SavedValues, NumbersAtTheIntLimitsStopThereAndTheRulesStillHold) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int>> edits;
    const char* key;
    int expected;
    const char* dieReason;  // the death the job brings, if any
  };
  // Each case works office job 1 once, which pays 1 and costs 5 health and 5 hunger. INT_MIN
  // cannot go lower and brings a death, after which the store holds the 150 of a new life. INT_MAX
  // health drops by 5 without being cut to 150. Cash at INT_MAX stays there where adding 1 would
  // overflow, and at INT_MIN it rises by 1.
  const Case cases[] = {
      {"no health at all", {{"Health", INT_MIN}}, "Health", 150, "You Died Because of a Heart Attack"},
      {"no hunger at all", {{"Hunger", INT_MIN}}, "Hunger", 150, "You Died Because of Starvation"},
      {"health far over the total", {{"Health", INT_MAX}}, "Health", INT_MAX - 5, nullptr},
      {"cash at the limit, a job paying more", {{"Cash", INT_MAX}}, "Cash", INT_MAX, nullptr},
      {"cash at the bottom", {{"Cash", INT_MIN}}, "Cash", INT_MIN + 1, nullptr},
      {"the last day of the last year", {{"Years", INT_MAX}, {"Days", INT_MAX}}, "Years", INT_MAX, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BootWith(c.edits);
    MustPress("GameManager.OnClickJobs");
    MustPress("JobsPanelScript.OnClickJobs");
    MustPress("JobsPanelScript.OnClickJob1");
    EXPECT_EQ(store.GetInt(c.key, 0), c.expected);
    // A case without a reason also claims something: the panel must stay away.
    EXPECT_EQ(Visible("diePanel"), c.dieReason != nullptr);
    if (c.dieReason) {
      EXPECT_EQ(Text("dieReasonText"), c.dieReason);
    }
    Tour();
  }
}

TEST_F(SavedValues, AValueOfTheWrongTypeReadsAsItsDefault) {
  // The store is filled by hand because BootWith writes a proper gender and takes edits of int
  // values only.
  Wipe();
  store.SetString("Name", "Alex");
  store.SetString("Cash", "lots");
  // An empty text is still text and not a number, so health gets its default of 150 and not 0,
  // which would be a death.
  store.SetString("Health", "");
  store.SetInt("Gender", 3);
  Boot();
  EXPECT_EQ(record().cash, 5);
  EXPECT_EQ(record().health, 150);
  EXPECT_EQ(record().player.gender, "");
  EXPECT_EQ(Text("mainPanelInfo.cashText"), "5");
  Tour();

  // A name that is no text is no name: a first run.
  Wipe();
  // The key is present but holds a number, so the name reads as absent and the game asks for a new
  // character.
  store.SetInt("Name", 7);
  Boot();
  EXPECT_TRUE(Logged("Start career"));
  EXPECT_TRUE(Visible("playerInfoPanel"));
}

TEST_F(SavedValues, APortraitThatDoesNotExistShowsNone) {
  // The content has no picture for these numbers; 0 and -1 try the low side, 9 the high one.
  for (const int avatar : {0, 9, -1, INT_MIN}) {
    SCOPED_TRACE(avatar);
    BootWith({{"Avatar", avatar}});
    EXPECT_FALSE(ui("avatarImage").picture().has_value());
    Tour();
  }
}

// A revival writes back whatever name and portrait the store held: any
// bytes, any number, with or without a picture.
TEST_F(SavedValues, ARevivalKeepsANameOfAnyBytesAndAPortraitWithoutAPicture) {
  // The length of 7 is given because a plain literal would end at its zero byte, leaving 2 bytes.
  // The other names try great length and a lone line break.
  const std::string names[] = {std::string("\xff\xfe\0 odd", 7), std::string(5000, 'x'), "\n"};
  for (const std::string& name : names) {
    for (const int avatar : {99, INT_MIN}) {
      SCOPED_TRACE(std::to_string(name.size()) + " bytes, portrait " + std::to_string(avatar));
      // BootWith would store its own name, so the store is filled here, and without a gender.
      Wipe();
      store.SetString("Name", name);
      store.SetInt("Avatar", avatar);
      Boot();
      // The order is that of a real revival: the death first, then an ad that has loaded, the
      // press that starts it and at last the reward, which brings the life back.
      MustCall("GameManager.Die", "0");
      FireAd("video", "loaded");
      MustPress("GameManager.WatchVide");
      FireAd("video", "rewarded 50 coins");
      // "?" is none of the names tried, so a revival that lost the key would be noticed.
      EXPECT_EQ(store.GetString("Name", "?"), name);
      EXPECT_EQ(store.GetInt("Avatar", 0), avatar);
      EXPECT_FALSE(ui("avatarImage").picture().has_value());
      // Starting again on the store shows that the name also survives being loaded, and the main
      // panel that the game still takes this for a returning player.
      Reopen();
      EXPECT_TRUE(Visible("mainPanel"));
      EXPECT_EQ(record().player.name, name);
      Tour();
    }
  }
}

}  // namespace
