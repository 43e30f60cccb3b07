// The main screen: its summary of the character, the portrait read once per
// run, and the food and medicine shops with their checks, writes and clicks.
#include <climits>

#include "tests/unit/shops_fixture.h"

namespace shops_test {
namespace {

// Each test follows one path: SetUp puts small shop lists and a saved life in place, StartInShop
// boots the game and opens a shop, and a press then runs the purchase handler. The outcome is read
// from four sides: the live record, the store, the order of writes, and what the screen, log and
// clicks show. Lists have to be changed before the game starts, as the tests that add their own
// medicines do.
class MainPanel : public ShopsTest {
 protected:
  void SetUp() override {
    // Round numbers that make each case easy to follow.
    content.foods = {{"Snack", 10, 20, 5}, {"Feast", 40, 100, 0}};
    // Each price stands both in its row and in the catalogue, at the same index. A test that
    // changes one list has to change the other to match.
    content.catalogue.foodPrices = {10, 40};
    content.medicines = {{"Pill", 10, 30, 5}};
    content.catalogue.medicinePrices = {10};
    SaveLife();
  }
  // Sets saved values, starts the game and opens the shop of `handler`.
  void StartInShop(const std::string& handler, std::vector<std::pair<std::string, int>> saved) {
    // A fresh store for each call lets a test loop over its cases without one purchase leaking
    // into the next. The case's values go in after SaveLife so that they replace its defaults, and
    // before Start so that the game loads them.
    NewStore();
    SaveLife();
    for (const auto& [key, value] : saved) store.SetInt(key, value);
    Start();
    // Any handler other than the food one opens the health shop.
    Press(handler == "MainPanelScript.OnClickBuyFood" ? "MainPanelScript.OnClickHunger"
                                                      : "MainPanelScript.OnClickHealth");
    // Drops what starting and opening the shop recorded, so that logs, writes and clicks count
    // from the purchase alone.
    Forget();
  }
};

constexpr const char* kFood = "MainPanelScript.OnClickBuyFood";
constexpr const char* kMedicine = "MainPanelScript.OnClickBuyMedicine";

// Each field is one column of the rows, in row order: Snack gives 20 hunger for 5 health, Feast
// 100 for 0. The number a handler receives is an index into these columns.
TEST_F(MainPanel, ListsComeFromTheContent) {
  Start();
  EXPECT_EQ(Field("MainPanelScript.hungerGain"), nlohmann::json({20, 100}));
  EXPECT_EQ(Field("MainPanelScript.healthLost"), nlohmann::json({5, 0}));
  EXPECT_EQ(Field("MainPanelScript.healthGain"), nlohmann::json({30}));
  EXPECT_EQ(Field("MainPanelScript.hungerLost"), nlohmann::json({5}));
}

// The three numbers are the saved values and also the expected ones afterwards, since a refusal
// changes nothing.
struct FullCase {
  const char* what;
  const char* handler;
  int health, hunger, cash;
};

// The need's own check comes before everything: no message box, no click, no write.
TEST_F(MainPanel, AFullNeedIsRefusedSilentlyBeforeThePriceAndWhateverTheOtherNeed) {
  // The total is 150, and a need exactly at it already counts as full. The cases with no cash
  // could not pay the price of 10 either, so they show which check answers first.
  const FullCase cases[] = {
      {"food at the total with low health and no cash", kFood, 10, 150, 0},
      {"food above the total", kFood, 150, 170, 100},
      {"medicine at the total with low hunger and no cash", kMedicine, 150, 5, 0},
      {"medicine above the total", kMedicine, 200, 150, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartInShop(c.handler, {{"Health", c.health}, {"Hunger", c.hunger}, {"Cash", c.cash}});
    Press(c.handler, "0");
    // The whole log is compared, so a second line from a later check, such as the one for cash,
    // would fail here.
    EXPECT_EQ(logs, std::vector<std::string>{"already full"});
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(Clicks(), 0);
    EXPECT_FALSE(El("infoPanel").shown());
    // Nothing is spent, and the feedback line says why nothing happened.
    EXPECT_TRUE(El("feedbackText").shown());
    // One side is made a std::string so that the text is compared; two const char pointers would
    // compare addresses.
    EXPECT_EQ(Text("feedbackText"), c.handler == std::string(kFood) ? "You are not hungry: hunger is already full"
                                                                     : "You need no medicine: health is already full");
    EXPECT_EQ(Life().health, c.health);
    EXPECT_EQ(Life().hunger, c.hunger);
    EXPECT_EQ(Life().cash, c.cash);
  }
}

// The expected writes are in order, each as key=value, including the uncapped value that is
// written first.
struct WriteCase {
  const char* what;
  const char* handler;
  int num, health, hunger;
  std::vector<std::string> writes;
  int healthAfter, hungerAfter;
};

TEST_F(MainPanel, APurchaseWritesHealthHungerCashAndTheCappedNeedAgain) {
  // Pill at health 140 writes 140 + 30 = 170, hunger 100 - 5 = 95 and cash 100 - 10 = 90, then
  // health again as 150. The fourth write comes only when the sum is above the total: 120 + 30 =
  // 150 needs no correction and gives three.
  const WriteCase cases[] = {
      {"medicine capped at the total", kMedicine, 0, 140, 100,
       {"Health=170", "Hunger=95", "Cash=90", "Health=150"}, 150, 95},
      {"food capped at the total", kFood, 1, 100, 140, {"Health=100", "Hunger=240", "Cash=60", "Hunger=150"}, 100, 150},
      {"food below the total", kFood, 0, 100, 100, {"Health=95", "Hunger=120", "Cash=90"}, 95, 120},
      {"medicine exactly to the total", kMedicine, 0, 120, 100, {"Health=150", "Hunger=95", "Cash=90"}, 150, 95},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartInShop(c.handler, {{"Health", c.health}, {"Hunger", c.hunger}, {"Cash", 100}});
    Press(c.handler, std::to_string(c.num));
    EXPECT_EQ(writes, c.writes);
    EXPECT_EQ(Life().health, c.healthAfter);
    EXPECT_EQ(Life().hunger, c.hungerAfter);
    // The store held the uncapped value for a moment, so its final value is checked apart from the
    // live one. The default of -1 matches no expected value, so a missing key fails.
    EXPECT_EQ(store.GetInt("Health", -1), c.healthAfter);
    EXPECT_EQ(store.GetInt("Hunger", -1), c.hungerAfter);
    // The shop is opened again (one click) and the purchase plays its own.
    EXPECT_EQ(Clicks(), 2);
    const std::string info = c.handler == std::string(kFood) ? "hungerPanelInfo" : "healthPanelInfo";
    EXPECT_EQ(Text(info + ".healthText"), std::to_string(c.healthAfter) + " / 150");
    EXPECT_EQ(Text(info + ".hungerText"), std::to_string(c.hungerAfter) + " / 150");
    EXPECT_EQ(Text(info + ".cashText"), std::to_string(Life().cash));
    EXPECT_TRUE(Visible(c.handler == std::string(kFood) ? "hungerPanel" : "healthPanel"));
  }
}

struct DangerCase {
  const char* what;
  const char* handler;
  int health, hunger;
  const char* line;     // the log line of the check, or "" for none
  const char* message;  // the info message, or "" for none
  const char* death;    // the death panel's reason, or "" for none
};

// Only the need the purchase lowers is checked: food costs health, medicine hunger.
TEST_F(MainPanel, TheNeedAPurchaseLowersIsCheckedForLowAndDeath) {
  // Snack costs 5 health, so 26 leaves 21 without a warning, 25 leaves 20 with one, and 5 leaves
  // 0, which is death. Low therefore means 20 or less, and death 0 or less. Pill takes 5 hunger
  // under the same limits: 25 leaves 20, and 3 leaves -2.
  const DangerCase cases[] = {
      {"food leaving health 21", kFood, 26, 100, "", "", ""},
      {"food leaving health 20", kFood, 25, 100, "health low", "Low health, treat yourself", ""},
      {"food leaving health 0", kFood, 5, 100, "you die", "", "You Died Because of a Heart Attack"},
      {"food with low hunger but safe health", kFood, 100, 3, "", "", ""},
      {"medicine leaving hunger 20", kMedicine, 100, 25, "hunger low", "Low hunger, feed yourself", ""},
      {"medicine leaving hunger below 0", kMedicine, 100, 3, "you die", "", "You Died Because of Starvation"},
      {"medicine with low health but safe hunger", kMedicine, 3, 100, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartInShop(c.handler, {{"Health", c.health}, {"Hunger", c.hunger}, {"Cash", 100}});
    Press(c.handler, "0");
    EXPECT_EQ(Logged(c.line), *c.line != '\0');
    // With no line expected, none of the three may appear, which also catches a warning about the
    // wrong need.
    EXPECT_EQ(Logged("health low") || Logged("hunger low") || Logged("you die"), *c.line != '\0');
    EXPECT_EQ(El("infoPanel").shown(), *c.message != '\0');
    if (*c.message) {
      EXPECT_EQ(Text("infoPanelText"), c.message);
    }
    EXPECT_EQ(El("diePanel").shown(), *c.death != '\0');
    EXPECT_EQ(Clicks(), 2);
    const std::string shop = c.handler == std::string(kFood) ? "hunger" : "health";
    EXPECT_TRUE(El(shop + "Panel").shown());
    if (*c.death) {
      EXPECT_EQ(Text("dieReasonText"), c.death);
      EXPECT_FALSE(AskedForAdvert()) << "no interstitial covers the death panel";
      // The life was reset before the shop was shown again.
      EXPECT_EQ(Life().player.name, "");
      EXPECT_EQ(Text(shop + "PanelInfo.healthText"), "150 / 150");
      EXPECT_EQ(Text(shop + "PanelInfo.hungerText"), "150 / 150");
      // The 90 left after paying is gone as well: the shop shows the cash of the new life.
      EXPECT_EQ(Text(shop + "PanelInfo.cashText"), "5");
    }
  }
}

// A purchase ends the life only through the need it lowered: medicine that
// costs no hunger cures a character whose hunger is already used up.
TEST_F(MainPanel, APurchaseNeverKillsThroughANeedItDidNotLower) {
  // Doctor follows Pill and so is number 1. Its last value is 0, so buying it leaves hunger as it
  // was.
  content.medicines.push_back({"Doctor", 10, 60, 0});
  content.catalogue.medicinePrices.push_back(10);
  StartInShop(kMedicine, {{"Health", 15}, {"Hunger", -5}, {"Cash", 100}});
  Press(kMedicine, "1");
  EXPECT_FALSE(El("diePanel").shown());
  EXPECT_FALSE(Logged("you die"));
  EXPECT_EQ(Life().health, 75);
  EXPECT_EQ(Life().hunger, -5);
  // The low check still looks at hunger when the purchase did not lower it, since -5 is under the
  // limit. Only death depends on the need having dropped.
  EXPECT_EQ(Text("infoPanelText"), "Low hunger, feed yourself");
  EXPECT_EQ(Life().player.name, "Alex");
}

struct CashCase {
  const char* what;
  const char* handler;
  int cash;
  bool bought;
};

TEST_F(MainPanel, CashEqualToThePriceBuysAndOneLessIsRefusedWithOneClick) {
  // The price is 10 in both shops: cash of 10 leaves 0, while 9 is refused. A negative balance is
  // refused in the same way.
  const CashCase cases[] = {
      {"food with exactly the price", kFood, 10, true},
      {"food one short", kFood, 9, false},
      {"medicine with exactly the price", kMedicine, 10, true},
      {"medicine one short", kMedicine, 9, false},
      {"food with debts", kFood, -50, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartInShop(c.handler, {{"Health", 100}, {"Hunger", 100}, {"Cash", c.cash}});
    Press(c.handler, "0");
    if (c.bought) {
      EXPECT_EQ(Life().cash, 0);
      EXPECT_EQ(store.GetInt("Cash", -1), 0);
      EXPECT_EQ(Clicks(), 2);
      EXPECT_FALSE(El("infoPanel").shown());
    } else {
      EXPECT_EQ(logs, std::vector<std::string>{"not enough cash"});
      EXPECT_EQ(Text("infoPanelText"), "Not enough cash");
      EXPECT_TRUE(El("infoPanel").shown());
      EXPECT_TRUE(writes.empty());
      EXPECT_EQ(Life().cash, c.cash);
      EXPECT_EQ(Life().health, 100);
      EXPECT_EQ(Life().hunger, 100);
      // A refusal plays one click, where a purchase has two because it opens the shop again.
      EXPECT_EQ(Clicks(), 1);
      // The message closes by itself within two seconds.
      Advance(2.0);
      EXPECT_FALSE(El("infoPanel").shown());
    }
  }
}

// A tap that lands on the message box closes it and buys nothing beneath,
// in the window (a click at a point) as through the driver (a press).
TEST_F(MainPanel, ATapOnTheMessageBoxOverAFoodRowBuysNothing) {
  StartInShop(kFood, {{"Health", 100}, {"Hunger", 100}, {"Cash", 5}});
  Press(kFood, "0");
  ASSERT_EQ(Text("infoPanelText"), "Not enough cash");
  // With 100 in hand Feast at 40 is affordable, so only the covering box can stop the purchase.
  Life().cash = 100;
  const auto feast = El("foodRow1").rect();
  // Guards the premise: if the layout moved the box off the row, the checks below would prove
  // nothing about covering.
  ASSERT_EQ(game->ui().HitTest(feast.x + feast.w / 2, feast.y + feast.h / 2), &El("infoPanel"))
      << "the box lies over the second row";
  EXPECT_EQ(game->Press(kFood, "1"), "foodRow1 is covered by infoPanel");
  Forget();
  game->ClickAt(feast.x + feast.w / 2, feast.y + feast.h / 2);
  EXPECT_FALSE(El("infoPanel").shown()) << "the tap closes the box early";
  EXPECT_EQ(Life().cash, 100);
  EXPECT_EQ(Life().hunger, 100);
  EXPECT_EQ(store.GetInt("Hunger", -1), 100) << "nothing bought, nothing written";
  EXPECT_EQ(Clicks(), 0);
  Press(kFood, "1");
  EXPECT_EQ(Life().cash, 60) << "once the box is gone the row is pressed as ever";
}

struct BadNumber {
  const char* handler;
  int num;
};

// The driver's `call` can pass any number; none reads outside a list.
TEST_F(MainPanel, ANumberOutsideTheListsIsRefusedWithALogLineOnly) {
  // There are two foods and one medicine, so 2 and 1 are the first numbers past the ends. The int
  // limits catch a check that does arithmetic on the number before comparing it.
  const BadNumber cases[] = {{kFood, -1}, {kFood, 2}, {kFood, INT_MAX}, {kFood, INT_MIN},
                             {kMedicine, -1}, {kMedicine, 1}, {kMedicine, INT_MAX}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.handler) + " " + std::to_string(c.num));
    StartInShop(c.handler, {{"Health", 100}, {"Hunger", 100}, {"Cash", 100}});
    Call(c.handler, std::to_string(c.num));
    // Has to stop the case when it fails, because logs[0] is read next.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("number " + std::to_string(c.num)), std::string::npos) << logs[0];
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(Life().cash, 100);
    EXPECT_EQ(Life().health, 100);
    EXPECT_EQ(Life().hunger, 100);
  }
}

// Overflowing sums stop at the int limits instead of wrapping around.
TEST_F(MainPanel, ExtremeSavedNeedsDoNotWrapAround) {
  // Hunger would become -10 - 2147483647 = -2147483657, which is below INT_MIN, so it has to stop
  // at INT_MIN. The price of 0 lets a character without cash buy it.
  content.medicines = {{"Poison", 0, 10, INT_MAX}};
  content.catalogue.medicinePrices = {0};
  StartInShop(kMedicine, {{"Health", 100}, {"Hunger", -10}, {"Cash", 0}});
  Press(kMedicine, "0");
  EXPECT_TRUE(Logged("you die"));
  // Hunger is the second write of a purchase, after health.
  EXPECT_EQ(writes[1], "Hunger=" + std::to_string(INT_MIN));
}

struct SummaryCase {
  const char* what;
  int years, days, education, transport, lodging;
  const char* age;
  const char* educationText;
  const char* transportText;
  const char* lodgingText;
};

TEST_F(MainPanel, TheSummaryNamesTheRowsOrShowsNothingForANumberWithoutARow) {
  // Education starts at -1, shown as "none", while transport and lodging start at 0, so -1 is
  // valid for the first and out of range for transport. The last rows are 4, 6 and 5, and the
  // damaged store goes one past each. A single day is written "1 Day".
  const SummaryCase cases[] = {
      {"a new life", 18, 0, -1, 0, 0, "18 Years 0 Days", "none", "Barefoot", "Park Bench"},
      {"a later life", 19, 364, 2, 5, 3, "19 Years 364 Days", "Vocational Training", "Sports Car", "House"},
      {"the last rows", 40, 1, 4, 6, 5, "40 Years 1 Day", "Study at University", "Airplane", "Mansion"},
      {"a damaged store past the ends", 18, 0, 5, 7, 6, "18 Years 0 Days", "", "", ""},
      {"a damaged store below the starts", 18, 0, -2, -1, INT_MIN, "18 Years 0 Days", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NewStore();
    SaveLife();
    store.SetInt("Years", c.years);
    store.SetInt("Days", c.days);
    store.SetInt("CurrentEducation", c.education);
    store.SetInt("CurrentTransport", c.transport);
    store.SetInt("CurrentLodging", c.lodging);
    store.SetInt("Cash", 1250);
    // Negative balances and needs are shown as they are, not raised to 0.
    store.SetInt("BankCash", -7);
    store.SetInt("Hunger", 100);
    store.SetInt("Health", -5);
    Start();
    EXPECT_TRUE(Visible("mainPanel"));
    EXPECT_EQ(Text("ageText"), c.age);
    EXPECT_EQ(Text("educationText"), c.educationText);
    EXPECT_EQ(Text("transportText"), c.transportText);
    EXPECT_EQ(Text("lodgingText"), c.lodgingText);
    EXPECT_EQ(Text("mainPanelInfo.cashText"), "1250");
    EXPECT_EQ(Text("mainPanelInfo.bankCashText"), "-7");
    EXPECT_EQ(Text("mainPanelInfo.hungerText"), "100 / 150");
    EXPECT_NEAR(El("mainPanelInfo.hungerProgress").fill(), 100.0f / 150.0f, 1e-6);
    EXPECT_EQ(Text("mainPanelInfo.healthText"), "-5 / 150");
  }
}

TEST_F(MainPanel, EveryShowingRefreshesTheSummaryWhoeverShowsIt) {
  Start();
  // Changes the live record only, so the new text can come only from a refresh on showing.
  Life().player.years = 19;
  Life().currentEducation = 0;
  Press("GameManager.OnClickMain");  // the screen already shown: hidden and shown again
  EXPECT_EQ(Text("ageText"), "19 Years 0 Days");
  EXPECT_EQ(Text("educationText"), "Basic Mathematics");
  Press("GameManager.OnClickJobs");
  Life().cash = 77;
  Press("GameManager.OnClickMain");
  EXPECT_EQ(Text("mainPanelInfo.cashText"), "77");
}

TEST_F(MainPanel, GoingBackRefreshesTheMainPanelAndTheTopBar) {
  store.SetInt("Cash", 100);
  store.SetInt("Hunger", 50);
  Start();
  const std::string topBefore = Text("topPanelInfo.cashText");
  Press("MainPanelScript.OnClickHunger");
  EXPECT_FALSE(El("mainPanel").shown());
  EXPECT_FALSE(El("topPanel").shown());
  EXPECT_FALSE(El("bottomPanel").shown());
  // Snack takes cash from 100 to 90 and hunger from 50 to 70, the numbers expected after going
  // back.
  Press(kFood, "0");
  // Nothing outside the shop has changed yet.
  EXPECT_EQ(Text("mainPanelInfo.cashText"), "100");
  EXPECT_EQ(Text("topPanelInfo.cashText"), topBefore);
  // From here only going back is counted: one click and no write, since the purchase has already
  // saved everything.
  Forget();
  Press("MainPanelScript.OnClickBack", "hungerPanel");
  EXPECT_FALSE(El("hungerPanel").shown());
  EXPECT_TRUE(Visible("mainPanel"));
  EXPECT_TRUE(Visible("topPanel"));
  EXPECT_TRUE(Visible("bottomPanel"));
  EXPECT_EQ(Text("mainPanelInfo.cashText"), "90");
  EXPECT_EQ(Text("mainPanelInfo.hungerText"), "70 / 150");
  EXPECT_EQ(Text("topPanelInfo.cashText"), "90");
  EXPECT_EQ(Clicks(), 1);
  EXPECT_TRUE(writes.empty());
}

TEST_F(MainPanel, ThePortraitFollowsTheCurrentCharacter) {
  Start();
  EXPECT_EQ(El("avatarImage").picture(), "Profile3");

  // A death and a new character with another portrait in the same run.
  Call("GameManager.Die", "0");
  Call("GameManager.RestartLife");
  Advance(3.0);
  // The creation screen has to be up before the name and portrait are chosen.
  ASSERT_TRUE(Visible("playerInfoPanel"));
  El("nameText").SetText("Sam");
  Call("GameManager.OnClickChooseAvatar", "2");
  Call("GameManager.OnClickProceed");
  ASSERT_TRUE(El("mainPanel").shown());
  EXPECT_EQ(Life().player.avatar, 2);
  EXPECT_EQ(El("avatarImage").picture(), "Profile2") << "the new character's portrait, in the same run";

  // A new run has to show the same portrait, so the choice must have reached the store and not
  // just the live record.
  Restart();
  EXPECT_EQ(El("avatarImage").picture(), "Profile2");
}

TEST_F(MainPanel, APortraitWithoutAPictureLeavesTheImageEmpty) {
  // No picture belongs to portrait 0, and the image has to stay empty instead of falling back to
  // another one.
  store.SetInt("Avatar", 0);
  Start();
  EXPECT_EQ(El("avatarImage").picture(), std::nullopt);
}

TEST_F(MainPanel, AFirstRunReadsThePortraitChosenAtCreation) {
  store.SetString("Name", "");
  Start();
  // No portrait is read before a character exists; reading it too early would fix the wrong one
  // for the run.
  EXPECT_EQ(El("avatarImage").picture(), std::nullopt);
  El("nameText").SetText("Kim");
  Call("GameManager.OnClickChooseAvatar", "4");
  Call("GameManager.OnClickProceed");
  EXPECT_EQ(El("avatarImage").picture(), "Profile4");
  EXPECT_EQ(Text("ageText"), "18 Years 0 Days");
  EXPECT_EQ(Text("educationText"), "none");
}

}  // namespace
}  // namespace shops_test
