// Coin packs: the cash granted at once, the confirmation in the shared info
// box, and the main screen with both bars five seconds later.
#include <climits>

#include "tests/unit/game_fixture.h"

namespace {

class CoinPacks : public lifetest::GameTest {
 protected:
  // A saved life with `cash`, standing on the open store panel.
  void OpenStore(int cash) {
    store.SetString("Name", "Alex");
    store.SetInt("Cash", cash);
    Boot();
    MustPress("GameManager.OnClickSettings");
    MustPress("SettingsPanelScript.OnClikcStore");
    ClearClicks();
  }
  void ExpectMainScreenBack() {
    EXPECT_FALSE(Visible("infoPanel"));
    EXPECT_TRUE(Visible("mainPanel"));
    EXPECT_TRUE(Visible("topPanel"));
    EXPECT_TRUE(Visible("bottomPanel"));
    EXPECT_FALSE(Visible("settingsPanel"));
    EXPECT_FALSE(Visible("iapPanel"));
    EXPECT_EQ(gm().currentPanel, &ui("mainPanel"));
  }
};

TEST_F(CoinPacks, APackAddsCashAtOnceAndTheMainScreenComesBackAfterFiveSeconds) {
  OpenStore(5);
  MustPress("GameManager.PurchaseCoins", "100");
  EXPECT_EQ(record().cash, 105);
  EXPECT_EQ(store.GetInt("Cash", 0), 105);
  EXPECT_EQ(Text("topPanelInfo.cashText"), "105");
  EXPECT_EQ(Text("infoPanelText"), "Congratulations, you bought 100 coins");
  EXPECT_TRUE(Visible("infoPanel"));
  EXPECT_FALSE(Visible("iapPanel"));
  EXPECT_FALSE(Visible("mainPanel"));
  EXPECT_EQ(Clicks(), 0);

  Advance(4.9);
  EXPECT_TRUE(Visible("infoPanel"));
  EXPECT_FALSE(Visible("mainPanel"));
  EXPECT_FALSE(Visible("topPanel"));
  Advance(0.1);
  ExpectMainScreenBack();
  // The main screen's summary runs because it was shown.
  EXPECT_EQ(Text("mainPanelInfo.cashText"), "105");
}

// Both packs are granted; the box closes at the first pack's end, and the
// second pack's end changes nothing that shows.
TEST_F(CoinPacks, TwoPacksWithinFiveSecondsGrantBoth) {
  OpenStore(5);
  MustPress("GameManager.PurchaseCoins", "100");
  Advance(2);
  MustCall("GameManager.PurchaseCoins", "500");
  EXPECT_EQ(record().cash, 605);
  EXPECT_EQ(store.GetInt("Cash", 0), 605);
  EXPECT_EQ(Text("infoPanelText"), "Congratulations, you bought 500 coins");

  // The screens come back five seconds after the first pack; the second
  // confirmation keeps its own five seconds.
  Advance(3);
  EXPECT_TRUE(Visible("mainPanel"));
  EXPECT_TRUE(Visible("infoPanel"));
  EXPECT_EQ(Text("infoPanelText"), "Congratulations, you bought 500 coins");
  Advance(2);
  ExpectMainScreenBack();
  EXPECT_EQ(record().cash, 605);
}

TEST_F(CoinPacks, APackThatWouldPassTheIntRangeStopsAtTheLimit) {
  OpenStore(INT_MAX - 10);
  MustPress("GameManager.PurchaseCoins", "100");
  EXPECT_EQ(record().cash, INT_MAX);
  EXPECT_EQ(store.GetInt("Cash", 0), INT_MAX);
  EXPECT_EQ(Text("topPanelInfo.cashText"), std::to_string(INT_MAX));
  EXPECT_EQ(Text("infoPanelText"), "Congratulations, you bought 10 coins") << "only what was added";
  Advance(5);
  MustPress("GameManager.OnClickSettings");
  MustPress("SettingsPanelScript.OnClikcStore");
  MustPress("GameManager.PurchaseCoins", "100");
  EXPECT_EQ(Text("infoPanelText"), "Congratulations, you bought 0 coins") << "nothing fits any more";
}

// The bars come back with the top bar showing the player's money, also
// after a new life whose first showing of the bars is the end of creation.
TEST_F(CoinPacks, TheTopBarShowsThePlayersMoneyWheneverTheBarsComeBack) {
  store.SetString("Name", "Alex");
  store.SetInt("Cash", 321);
  store.SetInt("BankCash", 45);
  Boot();
  EXPECT_EQ(Text("topPanelInfo.cashText"), "321") << "at start-up";
  EXPECT_EQ(Text("topPanelInfo.bankCashText"), "45");
  MustCall("GameManager.Die", "0");
  MustCall("GameManager.RestartLife");
  Advance(3);
  CreateCharacter();
  EXPECT_EQ(Text("topPanelInfo.cashText"), "5") << "the new life's, not the dead one's";
  EXPECT_EQ(Text("topPanelInfo.bankCashText"), "0");
}

}  // namespace
