// Every count a player reads takes the form its number asks for, in each
// language the game ships: "1 day" and "2 days", never "1 days", and the
// same for the ages, the days left on a rent and the coins of a pack that
// only partly fits under the cash limit.
#include <gtest/gtest.h>

#include <climits>

#include "platform/words.h"
#include "tests/unit/game_fixture.h"

namespace {

namespace words = platform::words;

struct Case {
  const char* language;
  int count;
  const char* birthday;  // the second line of the birthday message after `count` days of work
  const char* entry;     // the birthday's entry in the life's story
  const char* age;       // the main screen's age at 19 years and `count` days
  const char* rent;      // the main screen's days left on a rent
  const char* coins;     // the confirmation of a pack of which `count` coins fit
};

// U+00A0: German and Spanish keep the number and its dollar sign on one line.
#define NBSP "\xC2\xA0"

const Case kCases[] = {
    {"en", 0, "This year you worked 0 days and earned $0.", "Turned 19: 0 days worked, $0 earned", "19 Years 0 Days", "",
     "Congratulations, you bought 0 coins"},
    {"en", 1, "This year you worked 1 day and earned $1.", "Turned 19: 1 day worked, $1 earned", "19 Years 1 Day",
     "1 day left", "Congratulations, you bought 1 coin"},
    {"en", 2, "This year you worked 2 days and earned $2.", "Turned 19: 2 days worked, $2 earned", "19 Years 2 Days",
     "2 days left", "Congratulations, you bought 2 coins"},
    {"en", 5, "This year you worked 5 days and earned $5.", "Turned 19: 5 days worked, $5 earned", "19 Years 5 Days",
     "5 days left", "Congratulations, you bought 5 coins"},
    {"en", 21, "This year you worked 21 days and earned $21.", "Turned 19: 21 days worked, $21 earned",
     "19 Years 21 Days", "21 days left", "Congratulations, you bought 21 coins"},

    {"de", 0, "Dieses Jahr hast du an 0 Tagen gearbeitet und 0" NBSP "$ verdient.",
     "19 geworden: 0 Arbeitstage, 0" NBSP "$ verdient", "19 Jahre 0 Tage", "", "Glückwunsch, du hast 0 Münzen gekauft"},
    {"de", 1, "Dieses Jahr hast du an 1 Tag gearbeitet und 1" NBSP "$ verdient.",
     "19 geworden: 1 Arbeitstag, 1" NBSP "$ verdient", "19 Jahre 1 Tag", "Noch 1 Tag",
     "Glückwunsch, du hast 1 Münze gekauft"},
    {"de", 2, "Dieses Jahr hast du an 2 Tagen gearbeitet und 2" NBSP "$ verdient.",
     "19 geworden: 2 Arbeitstage, 2" NBSP "$ verdient", "19 Jahre 2 Tage", "Noch 2 Tage",
     "Glückwunsch, du hast 2 Münzen gekauft"},
    {"de", 5, "Dieses Jahr hast du an 5 Tagen gearbeitet und 5" NBSP "$ verdient.",
     "19 geworden: 5 Arbeitstage, 5" NBSP "$ verdient", "19 Jahre 5 Tage", "Noch 5 Tage",
     "Glückwunsch, du hast 5 Münzen gekauft"},
    {"de", 21, "Dieses Jahr hast du an 21 Tagen gearbeitet und 21" NBSP "$ verdient.",
     "19 geworden: 21 Arbeitstage, 21" NBSP "$ verdient", "19 Jahre 21 Tage", "Noch 21 Tage",
     "Glückwunsch, du hast 21 Münzen gekauft"},

    {"es", 0, "Este año has trabajado 0 días y has ganado 0" NBSP "$.",
     "Cumplió 19 años: 0 días trabajados, 0" NBSP "$ ganados", "19 años y 0 días", "",
     "Enhorabuena, has comprado 0 monedas"},
    {"es", 1, "Este año has trabajado 1 día y has ganado 1" NBSP "$.",
     "Cumplió 19 años: 1 día trabajado, 1" NBSP "$ ganados", "19 años y 1 día", "Queda 1 día",
     "Enhorabuena, has comprado 1 moneda"},
    {"es", 2, "Este año has trabajado 2 días y has ganado 2" NBSP "$.",
     "Cumplió 19 años: 2 días trabajados, 2" NBSP "$ ganados", "19 años y 2 días", "Quedan 2 días",
     "Enhorabuena, has comprado 2 monedas"},
    {"es", 5, "Este año has trabajado 5 días y has ganado 5" NBSP "$.",
     "Cumplió 19 años: 5 días trabajados, 5" NBSP "$ ganados", "19 años y 5 días", "Quedan 5 días",
     "Enhorabuena, has comprado 5 monedas"},
    {"es", 21, "Este año has trabajado 21 días y has ganado 21" NBSP "$.",
     "Cumplió 19 años: 21 días trabajados, 21" NBSP "$ ganados", "19 años y 21 días", "Quedan 21 días",
     "Enhorabuena, has comprado 21 monedas"},
};

class Plurals : public lifetest::GameTest {
 protected:
  void TearDown() override { words::Use("en", LIFESIM_BUILD_LOCALE_DIR); }
  // The part of a message after its first line.
  static std::string SecondLine(const std::string& text) {
    const auto cut = text.find('\n');
    return cut == std::string::npos ? text : text.substr(cut + 1);
  }
};

TEST_F(Plurals, EveryCountTakesTheFormOfItsNumberInEachLanguage) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.count));
    Boot();
    CreateCharacter("Alex");
    ASSERT_TRUE(words::Use(c.language, LIFESIM_BUILD_LOCALE_DIR));
    record().health = record().hunger = 100000;  // the days of work need no meal

    // A year whose last `count` days were worked (each pays $1), then its birthday.
    MustPress("GameManager.OnClickJobs");
    MustPress("JobsPanelScript.OnClickJobs");
    record().player.days = 364 - c.count;
    for (int day = 0; day < c.count; ++day) MustPress("JobsPanelScript.OnClickJob1");
    MustCall("GameManager.Age");
    ASSERT_EQ(record().player.years, 19);
    EXPECT_EQ(SecondLine(Text("infoPanelText")), c.birthday);
    const auto story = store.HistoryPage(0, 1);
    ASSERT_FALSE(story.empty());
    EXPECT_EQ(story.front().text, c.entry);
    DismissMessage();
    MustPress("JobsPanelScript.OnClickBack", "officeJobsPanel");

    // The main screen's age and the days left on a rented lodging.
    record().player.days = c.count;
    record().currentLodging = 1;
    record().daysInRent = c.count;
    MustPress("GameManager.OnClickMain");
    EXPECT_EQ(Text("ageText"), c.age);
    EXPECT_EQ(Text("rentText"), c.rent);

    // A pack at the cash limit adds only the coins that fit, and says how many.
    record().cash = INT_MAX - c.count;
    MustCall("GameManager.PurchaseCoins", "100");
    EXPECT_EQ(Text("infoPanelText"), c.coins);
    Wipe();
  }
}

}  // namespace
