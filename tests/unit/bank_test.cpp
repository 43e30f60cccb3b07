// The bank: moving money between cash and the bank balance, the typed
// amount and what is refused, the two clicks and the emptied field.
#include <gtest/gtest.h>

#include <limits>

#include "tests/unit/game_fixture.h"

namespace {

// The ceiling both for a typed amount and for either balance, so the rows built on it sit right at
// the edge of int overflow.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr const char* kBadAmount = "Enter a whole amount in digits only (0 to 2147483647)";
constexpr const char* kNotEnough = "Not enough cash";
constexpr const char* kNotInBank = "Not enough in the bank";

enum class Way { Deposit, Withdraw };

// One transfer: the balances before it, the text typed, and what must hold after it. A refused row
// repeats its starting balances as the expected ones.
struct BankCase {
  const char* name;
  int cash, bank;
  const char* typed;
  Way way;
  int cashAfter, bankAfter;
  const char* message;  // nullptr: the transfer goes through
};

// In the two rows past the limit, a bank at kMax - 10 has room for 10 of the 100, leaving 90 in
// cash, and cash at kMax - 1 has room for 1 of the 50, leaving 49 in the bank. The row with a
// letter ends in a capital O, not a zero.
const BankCase kCases[] = {
    {"empty field moves nothing", 100, 40, "", Way::Deposit, 100, 40, nullptr},
    {"whole cash", 100, 0, "100", Way::Deposit, 0, 100, nullptr},
    {"one more than the cash", 100, 0, "101", Way::Deposit, 100, 0, kNotEnough},
    {"whole balance", 5, 40, "40", Way::Withdraw, 45, 0, nullptr},
    {"one more than the balance", 5, 40, "41", Way::Withdraw, 5, 40, kNotInBank},
    {"leading zeros", 100, 0, "007", Way::Deposit, 93, 7, nullptr},
    {"the largest amount", kMax, 0, "2147483647", Way::Deposit, 0, kMax, nullptr},
    // The receiving side stops at the limit and only what fits leaves the other.
    {"deposit past the limit", 100, kMax - 10, "100", Way::Deposit, 90, kMax, nullptr},
    {"withdraw past the limit", kMax - 1, 50, "50", Way::Withdraw, kMax, 49, nullptr},
    {"minus sign", 100, 50, "-20", Way::Deposit, 100, 50, kBadAmount},
    {"plus sign", 100, 50, "+20", Way::Withdraw, 100, 50, kBadAmount},
    {"leading blank", 100, 50, " 20", Way::Deposit, 100, 50, kBadAmount},
    {"trailing blank", 100, 50, "20 ", Way::Deposit, 100, 50, kBadAmount},
    {"a letter", 100, 50, "2O", Way::Deposit, 100, 50, kBadAmount},
    {"a decimal point", 100, 50, "1.5", Way::Withdraw, 100, 50, kBadAmount},
    {"a line break", 100, 50, "1\n2", Way::Deposit, 100, 50, kBadAmount},
    {"a digit of another script", 100, 50, "\xd9\xa3", Way::Deposit, 100, 50, kBadAmount},
    {"one past the int range", kMax, 50, "2147483648", Way::Deposit, kMax, 50, kBadAmount},
    {"far past the int range", kMax, 50, "99999999999999999999999", Way::Withdraw, kMax, 50, kBadAmount},
};

class BankTest : public lifetest::GameTest {
 protected:
  void SetUp() override {
    Boot();
    CreateCharacter();
    MustPress("GameManager.OnClickJobs");
    MustPress("JobsPanelScript.OnClickBank");
  }
};

// The cases share one game and one open bank panel, so each pass first sets or clears whatever the
// pass before could have left behind.
TEST_F(BankTest, Transfers) {
  for (const BankCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // The balances go straight into the record, not through a transfer, so the store checks below
    // depend on the writes made by the press itself.
    record().cash = c.cash;
    record().bankCash = c.bank;
    ui("inputFieldText").SetText(c.typed);
    DismissMessage();
    // An accepted transfer is expected to leave this text empty, which would fail if an earlier
    // refusal's words were still here.
    ui("infoPanelText").SetText("");
    ClearClicks();
    // The log keeps growing across cases; this mark lets only the lines added by this press be
    // compared.
    const std::size_t logsBefore = logs.size();
    const std::vector<std::string> writes =
        PressWrites(c.way == Way::Deposit ? "JobsPanelScript.OnClickDeposit" : "JobsPanelScript.OnClickWithdraw");

    EXPECT_EQ(record().cash, c.cashAfter);
    EXPECT_EQ(record().bankCash, c.bankAfter);
    EXPECT_EQ(Text("inputFieldText"), "") << "the field is emptied whatever the outcome";
    EXPECT_EQ(Clicks(), 2);
    EXPECT_EQ(Text("bankPanelInfo.cashText"), std::to_string(c.cashAfter));
    EXPECT_EQ(Text("bankPanelInfo.bankCashText"), std::to_string(c.bankAfter));
    EXPECT_TRUE(Visible("bankPanel"));
    const std::vector<std::string> newLogs(logs.begin() + static_cast<std::ptrdiff_t>(logsBefore), logs.end());
    if (!c.message) {
      // Both keys are written, cash first, even for the empty field, which counts as an accepted
      // transfer of 0.
      EXPECT_EQ(writes, (std::vector<std::string>{"Cash", "BankCash"}));
      EXPECT_EQ(store.GetInt("Cash", 0), c.cashAfter);
      EXPECT_EQ(store.GetInt("BankCash", 0), c.bankAfter);
      EXPECT_EQ(Text("infoPanelText"), "");
      EXPECT_TRUE(newLogs.empty());
      continue;
    }
    EXPECT_TRUE(writes.empty()) << "a refusal writes nothing";
    EXPECT_EQ(Text("infoPanelText"), c.message);
    EXPECT_TRUE(ui("infoPanel").shown());
    // This compares pointers, not text: it works because the rows hold these very constants. A row
    // spelling out the same words as its own literal might not match.
    const bool shortOfMoney = c.message == kNotEnough || c.message == kNotInBank;
    EXPECT_EQ(newLogs, (std::vector<std::string>{shortOfMoney ? "not enough cash" : "invalid amount"}));
  }
}

TEST_F(BankTest, BalancesSurviveAReopen) {
  // Only cash is set: the 100 expected in the bank relies on a new character's balance there being
  // 0.
  record().cash = 100;
  ui("inputFieldText").SetText("100");
  MustPress("JobsPanelScript.OnClickDeposit");
  Reopen();
  EXPECT_EQ(record().cash, 0);
  EXPECT_EQ(record().bankCash, 100);
  EXPECT_EQ(store.GetInt("Cash", -1), 0);
  EXPECT_EQ(store.GetInt("BankCash", -1), 100);
}

TEST_F(BankTest, OpeningShowsMoneyOnlyAndRefreshesTheHiddenTopBar) {
  // SetUp left the bank open, so it is closed first to make the later press a real opening.
  MustPress("JobsPanelScript.OnClickBack", "bankPanel");
  record().cash = 321;
  record().bankCash = 9;
  // A changed health gives the readout something to show if opening the bank did refresh it.
  record().health = 42;
  const std::string healthBefore = Text("bankPanelInfo.healthText");
  ClearClicks();
  MustPress("JobsPanelScript.OnClickBank");
  EXPECT_TRUE(Visible("bankPanel"));
  EXPECT_FALSE(ui("jobsPanel").shown());
  EXPECT_FALSE(ui("topPanel").shown());
  EXPECT_FALSE(ui("bottomPanel").shown());
  EXPECT_EQ(Text("bankPanelInfo.cashText"), "321");
  EXPECT_EQ(Text("bankPanelInfo.bankCashText"), "9");
  EXPECT_EQ(Text("bankPanelInfo.healthText"), healthBefore) << "the bank never writes its health readout";
  EXPECT_EQ(Text("topPanelInfo.cashText"), "321");
  EXPECT_EQ(Text("topPanelInfo.bankCashText"), "9");
  EXPECT_EQ(Clicks(), 1);
}

}  // namespace
