// The items screen: buying lodging, transport and weapons, the rent term of
// the two rented lodgings, and what the shops show on the way in and out.
#include <climits>

#include "tests/unit/shops_fixture.h"

namespace shops_test {
namespace {

// Tests the items screen by driving its handlers by name and comparing the store writes, log
// lines, labels, row icons and clicks that follow. A Kind holds the names that differ between the
// three shops, so one table of cases can run through lodging, transport and weapons alike.
// StartInShop gives a case its own store, applies the saved values, opens the shop and then
// forgets what was recorded on the way. Purchases come after it, because the checks on writes and
// clicks count only what the purchase itself causes.
struct Kind {
  const char* shop;    // the opening handler
  const char* panel;   // the sub-panel
  const char* info;    // its readout group
  const char* buy;     // the buying handler
  const char* list;    // the controller's list
};

// Handlers and panels are looked up by these strings, so a misspelt name compiles and shows only
// when a test runs.
const Kind kLodging{"ItemsPanelScript.OnClickLodging", "lodgingPanel", "lodgingPanelInfo",
                    "ItemsPanelScript.OnClickBuyLodging", "lodgingContent"};
const Kind kTransport{"ItemsPanelScript.OnClickTransport", "transportPanel", "transportPanelInfo",
                      "ItemsPanelScript.OnClickBuyTransport", "transportContent"};
// The panel is weaponsPanel but its readout group is weaponPanelInfo, without the s, so the
// group's name cannot be built from the panel's.
const Kind kWeapon{"ItemsPanelScript.OnClickWeapons", "weaponsPanel", "weaponPanelInfo",
                   "ItemsPanelScript.OnClickBuyWeapon", "weaponContent"};

class Items : public ShopsTest {
 protected:
  // A fresh store with a saved life, the game started and the shop of `kind` open.
  void StartInShop(const Kind& kind, std::vector<std::pair<std::string, int>> saved) {
    NewStore();
    SaveLife();
    // Written after SaveLife and before Start, so these values replace the saved life's own and
    // are in the store when the game loads. A key listed twice keeps its last value.
    for (const auto& [key, value] : saved) store.SetInt(key, value);
    Start();
    Press("GameManager.OnClickItems");
    Press(kind.shop);
    // Opening the screen and the shop leaves records of its own; without this the tests could not
    // expect exactly one click and only the purchase's writes.
    Forget();
  }
};

// The saved values are what makes the item owned already. They are empty for lodging 0 and
// transport 0, which a new life has from the start.
struct OwnedCase {
  const char* what;
  Kind kind;
  int num;
  std::vector<std::pair<std::string, int>> saved;
};

TEST_F(Items, AnOwnedItemIsRefusedWithAMessageAndAClick) {
  const OwnedCase cases[] = {
      {"lodging 0 in a new life", kLodging, 0, {}},
      {"transport 0 in a new life", kTransport, 0, {}},
      {"a rented lodging during its term", kLodging, 1, {{"Lodging1", 1}, {"CurrentLodging", 1}, {"DaysInRent", 9}}},
      {"a weapon bought before", kWeapon, 2, {{"Weapon2", 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto saved = c.saved;
    // Plenty of cash, so the refusal can only come from ownership and not from the price.
    saved.emplace_back("Cash", 100000);
    StartInShop(c.kind, saved);
    Press(c.kind.buy, std::to_string(c.num));
    EXPECT_EQ(logs, std::vector<std::string>{"already purchased"});
    EXPECT_EQ(Text("infoPanelText"), "You've already bought it");
    EXPECT_TRUE(El("infoPanel").shown());
    EXPECT_EQ(Clicks(), 1);
    // A refusal leaves the store untouched: neither the cash nor a running rent term is written
    // again.
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(Life().cash, 100000);
    EXPECT_FALSE(AskedForAdvert());
  }
}

struct BuyCase {
  const char* what;
  Kind kind;
  int num;
  std::vector<std::string> writes;
  const char* message;
  int lodging, transport, daysInRent;  // afterwards
};

// The saved life lives in lodging 3 with transport 4 and 12 days of some old term left.
TEST_F(Items, APurchaseWritesInOrderTicksTheRowAndAnnouncesIt) {
  // Each Cash value is 50000 less the price: 50000 - 49960 makes lodging 1 cost 40. A rent sets
  // the term to 30 instead of adding to the 12 days left, while the other purchases leave those 12
  // alone.
  const BuyCase cases[] = {
      {"a bought lodging", kLodging, 4, {"Cash=30000", "Lodging4=1", "CurrentLodging=4"},
       "You bought a Luxury Apartment", 4, 4, 12},
      {"a rented lodging", kLodging, 1, {"Cash=49960", "Lodging1=1", "CurrentLodging=1", "DaysInRent=30"},
       "You rented a Basement for 30 days", 1, 4, 30},
      {"the other rented lodging", kLodging, 2, {"Cash=49850", "Lodging2=1", "CurrentLodging=2", "DaysInRent=30"},
       "You rented an Apartment for 30 days", 2, 4, 30},
      {"a transport", kTransport, 2, {"Cash=49940", "Transport2=1", "CurrentTransport=2"}, "You bought a Bicycle", 3, 2,
       12},
      {"a weapon leaves the current items alone", kWeapon, 1, {"Cash=49800", "Weapon1=1"}, "You bought a Gun", 3, 4,
       12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartInShop(c.kind, {{"Cash", 50000},
                         {"Lodging3", 1},
                         {"CurrentLodging", 3},
                         {"Transport4", 1},
                         {"CurrentTransport", 4},
                         {"DaysInRent", 12}});
    // The row must start as a cross, or the tick checked after the purchase would prove nothing.
    ASSERT_EQ(Icon(c.kind.list, c.num), "cross");
    Press(c.kind.buy, std::to_string(c.num));
    // The whole list is compared, so a changed order or one extra write fails as well.
    EXPECT_EQ(writes, c.writes);
    EXPECT_EQ(Icon(c.kind.list, c.num), "tick");
    EXPECT_EQ(Text("infoPanelText"), c.message);
    EXPECT_EQ(Life().currentLodging, c.lodging);
    EXPECT_EQ(Life().currentTransport, c.transport);
    EXPECT_EQ(Life().daysInRent, c.daysInRent);
    EXPECT_EQ(Text(std::string(c.kind.info) + ".cashText"), std::to_string(Life().cash));
    EXPECT_TRUE(AskedForAdvert());
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(Visible(c.kind.panel));
  }
}

// The cases come in pairs around one price, with cash equal to it and cash one below, to pin the
// comparison at its edge.
struct CashCase {
  const char* what;
  Kind kind;
  int num, cash;
  bool bought;
};

TEST_F(Items, CashEqualToThePriceBuysAndOneLessIsRefused) {
  // Prices: lodging 1 costs 40, transport 1 costs 10, weapon 0 costs 30.
  const CashCase cases[] = {
      {"lodging with exactly the price", kLodging, 1, 40, true},
      {"lodging one short", kLodging, 1, 39, false},
      {"transport with exactly the price", kTransport, 1, 10, true},
      {"transport one short", kTransport, 1, 9, false},
      {"weapon with exactly the price", kWeapon, 0, 30, true},
      {"weapon one short", kWeapon, 0, 29, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartInShop(c.kind, {{"Cash", c.cash}});
    Press(c.kind.buy, std::to_string(c.num));
    EXPECT_EQ(Clicks(), 1);
    if (c.bought) {
      EXPECT_EQ(Life().cash, 0);
      // The default of -1 tells a stored 0 from a key that was never written.
      EXPECT_EQ(store.GetInt("Cash", -1), 0);
      EXPECT_EQ(Icon(c.kind.list, c.num), "tick");
    } else {
      EXPECT_EQ(logs, std::vector<std::string>{"not enough cash"});
      EXPECT_EQ(Text("infoPanelText"), "Not enough cash");
      EXPECT_TRUE(writes.empty());
      EXPECT_EQ(Life().cash, c.cash);
      EXPECT_EQ(Icon(c.kind.list, c.num), "cross");
      // The refused item does not become the current one: the life stays with lodging 0 and
      // transport 0.
      EXPECT_EQ(Life().currentLodging, 0);
      EXPECT_EQ(Life().currentTransport, 0);
    }
  }
}

// A rent lasts only while the player lives there: moving to any other
// lodging gives the rented one back at once, said in the life's history.
TEST_F(Items, MovingOutOfARentedLodgingEndsItsRent) {
  struct Case {
    const char* what;
    int from, to;
    std::vector<std::string> writes;
    int daysInRent;
  };
  // Going from lodging 1 to 2 writes DaysInRent twice: 0 as the old rent ends, then 30 as the new
  // one starts, so the order matters. Cash goes from 5000 to 4850. A bought lodging starts no
  // term, so its list ends at CurrentLodging with the days left at 0.
  const Case cases[] = {
      {"to the other rented lodging", 1, 2,
       {"Cash=4850", "Lodging2=1", "Lodging1=0", "DaysInRent=0", "CurrentLodging=2", "DaysInRent=30"}, 30},
      {"to a bought lodging", 2, 3, {"Cash=2000", "Lodging3=1", "Lodging2=0", "DaysInRent=0", "CurrentLodging=3"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string from = std::to_string(c.from);
    StartInShop(kLodging, {{"Cash", 5000}, {"Lodging" + from, 1}, {"CurrentLodging", c.from}, {"DaysInRent", 7}});
    Press(kLodging.buy, std::to_string(c.to));
    EXPECT_EQ(writes, c.writes);
    EXPECT_EQ(Life().currentLodging, c.to);
    EXPECT_EQ(Life().daysInRent, c.daysInRent);
    EXPECT_EQ(Life().lodging[static_cast<std::size_t>(c.from)], 0);
    // The flag is cleared in the store as well as in the record, so the lodging would not come
    // back on the next load.
    EXPECT_EQ(store.GetInt("Lodging" + from, -1), 0);
    EXPECT_EQ(Icon("lodgingContent", static_cast<std::size_t>(c.from)), "cross");
    EXPECT_EQ(Icon("lodgingContent", static_cast<std::size_t>(c.to)), "tick");
    const auto newest = store.NewestHistory();
    ASSERT_TRUE(newest.has_value());
    EXPECT_EQ(newest->kind, "rent");
    // Two names are enough because the cases only move out of lodging 1 or 2, the two that are
    // rented.
    EXPECT_EQ(newest->text, std::string("Moved out of the ") + (c.from == 1 ? "Basement" : "Apartment") +
                                " before the rent ran out");
  }
  // Living in a bought lodging, no rent is counted any more.
  Call("GameManager.Age");
  // The last case left the player in lodging 3 with 0 days, so a further day must not take the
  // count below zero.
  EXPECT_EQ(Life().daysInRent, 0);
}

TEST_F(Items, TheLastTransportBoughtIsTheOneTheMainScreenShows) {
  // The life already owns transport 5 and buys number 2, which shows that the current transport
  // follows the latest purchase and not the highest number.
  StartInShop(kTransport, {{"Cash", 1000}, {"Transport5", 1}, {"CurrentTransport", 5}});
  Press(kTransport.buy, "2");
  EXPECT_EQ(Life().currentTransport, 2);
  Press("ItemsPanelScript.OnClickBack", "transportPanel");
  Press("GameManager.OnClickMain");
  EXPECT_EQ(Text("transportText"), "Bicycle");
}

TEST_F(Items, OnlyTheShopsCashLabelChangesUntilThePlayerGoesBack) {
  StartInShop(kLodging, {{"Cash", 1000}, {"BankCash", 50}});
  EXPECT_EQ(Text("lodgingPanelInfo.cashText"), "1000");
  EXPECT_EQ(Text("lodgingPanelInfo.bankCashText"), "50");
  EXPECT_FALSE(El("itemsPanel").shown());
  EXPECT_FALSE(El("topPanel").shown());
  EXPECT_FALSE(El("bottomPanel").shown());
  // Kept for comparison, since the hidden top bar must still hold its old text after the purchase.
  const std::string topCash = Text("topPanelInfo.cashText");
  Life().bankCash = 999;  // as if the bank had moved money meanwhile
  Press(kLodging.buy, "1");
  EXPECT_EQ(Text("lodgingPanelInfo.cashText"), "960");
  // The record says 999 by now, but a purchase redraws the cash label alone: 1000 - 40 gives 960,
  // while the bank label stays at 50 until the way back.
  EXPECT_EQ(Text("lodgingPanelInfo.bankCashText"), "50");
  EXPECT_EQ(Text("topPanelInfo.cashText"), topCash);
  Forget();
  Press("ItemsPanelScript.OnClickBack", "lodgingPanel");
  EXPECT_FALSE(El("lodgingPanel").shown());
  EXPECT_TRUE(Visible("itemsPanel"));
  EXPECT_TRUE(Visible("topPanel"));
  EXPECT_TRUE(Visible("bottomPanel"));
  EXPECT_EQ(Text("topPanelInfo.cashText"), "960");
  EXPECT_EQ(Text("topPanelInfo.bankCashText"), "999");
  EXPECT_EQ(Clicks(), 1);
}

struct BadNumber {
  Kind kind;
  int num;
};

TEST_F(Items, ANumberOutsideTheListsIsRefusedWithALogLineOnly) {
  // Lodging and weapon rows end at 5 and transport rows at 6, so 6 and 7 are the first numbers
  // past the end. The INT_MIN and INT_MAX cases cover the far ends of the type.
  const BadNumber cases[] = {{kLodging, -1}, {kLodging, 6},     {kLodging, INT_MAX}, {kTransport, 7},
                             {kTransport, INT_MIN}, {kWeapon, 6}, {kWeapon, -100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind.buy) + " " + std::to_string(c.num));
    StartInShop(c.kind, {{"Cash", 1000000}});
    Call(c.kind.buy, std::to_string(c.num));
    ASSERT_EQ(logs.size(), 1u);
    // Only the part that names the number is matched, which leaves the rest of the log line free
    // to change.
    EXPECT_NE(logs[0].find("number " + std::to_string(c.num)), std::string::npos) << logs[0];
    EXPECT_TRUE(writes.empty());
    // Unlike a refusal for cash or ownership, this one makes no click and opens no message box.
    EXPECT_EQ(Clicks(), 0);
    EXPECT_FALSE(El("infoPanel").shown());
    EXPECT_EQ(Life().cash, 1000000);
  }
}

// A record longer than the shop's lists (the content may give more flags
// than rows) is refused past the last row too.
TEST_F(Items, AFlagBeyondTheShopsListsCannotBeBought) {
  // Set before the start so that the life gets nine weapon flags, 0 to 8. Flag 7 then exists in
  // the record but has no row in the shop, so a check against the record's length alone would let
  // it through.
  content.lengths.weapon = 9;
  StartInShop(kWeapon, {{"Cash", 1000000}});
  Call(kWeapon.buy, "7");
  EXPECT_TRUE(writes.empty());
  EXPECT_EQ(Life().weapon[7], 0);
}

TEST_F(Items, PurchasesSurviveClosingTheApp) {
  StartInShop(kWeapon, {{"Cash", 100000}});
  Press(kWeapon.buy, "3");
  Press("ItemsPanelScript.OnClickBack", "weaponsPanel");
  Press(kLodging.shop);
  // The message of the weapon purchase is cleared before the next one is made.
  DismissMessage();
  Press(kLodging.buy, "5");
  Restart();
  EXPECT_EQ(Life().weapon[3], 1);
  EXPECT_EQ(Life().lodging[5], 1);
  EXPECT_EQ(Life().currentLodging, 5);
  EXPECT_EQ(Icon("weaponContent", 3), "tick");
  EXPECT_EQ(Icon("lodgingContent", 5), "tick");
  // A weapon that was not bought stays a cross, so the restart restores the single flags and does
  // not tick the whole list.
  EXPECT_EQ(Icon("weaponContent", 2), "cross");
  EXPECT_EQ(Text("lodgingText"), "Mansion");
}

TEST_F(Items, NamesComeFromTheContent) {
  Start();
  // The controller's field is read as JSON, so the content's list is converted to JSON to compare
  // the two whole.
  EXPECT_EQ(Field("ItemsPanelScript.lodgingNames"), nlohmann::json(content.lodgingPurchaseNames));
  EXPECT_EQ(Field("ItemsPanelScript.transportNames"), nlohmann::json(content.transportPurchaseNames));
  EXPECT_EQ(Field("ItemsPanelScript.weaponNames")[1], "You bought a Gun");
}

}  // namespace
}  // namespace shops_test
