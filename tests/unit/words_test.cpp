// The words a player reads: placeholders, numbers and money as each
// language writes them, plural forms, and the language the environment asks for.
#include "platform/words.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>

namespace words = platform::words;

namespace {

// The build passes this directory in as a macro; the German and Spanish tests need their
// catalogues to be found under it.
const char* const kLocale = LIFESIM_BUILD_LOCALE_DIR;

// Each test leaves the process in the untranslated English it found.
class Words : public ::testing::Test {
 protected:
  // The language belongs to the process, not to the fixture, so without this a test ending in
  // German would change what later tests read.
  void TearDown() override { words::Use("en", kLocale); }
};

// The patterns are not printf's, which would take the "% s" of "a lone % sign" for a conversion.
// With two arguments given, %3$s stays as written.
TEST_F(Words, FormatPutsEachArgumentAtItsNumber) {
  struct Case {
    const char* pattern;
    const char* want;
  } cases[] = {
      {"%1$s bought %2$s", "Alex bought a Knife"},
      {"%2$s, von %1$s gekauft", "a Knife, von Alex gekauft"},
      {"%1$s and %1$s again", "Alex and Alex again"},
      {"100%% of %1$s", "100% of Alex"},
      {"%3$s has no argument", "%3$s has no argument"},
      {"a lone % sign", "a lone % sign"},
      {"ends in %", "ends in %"},
  };
  for (const auto& c : cases) EXPECT_EQ(words::Format(c.pattern, {"Alex", "a Knife"}), c.want) << c.pattern;
}

TEST_F(Words, EnglishKeepsPlainDigits) {
  ASSERT_TRUE(words::Use("en", kLocale));
  EXPECT_EQ(words::Number(1600), "1600");
  EXPECT_EQ(words::Number(-5), "-5");
  EXPECT_EQ(words::Money(276000), "$276000");
  EXPECT_EQ(words::Tr("Language: %1$s"), "Language: %1$s");
  EXPECT_EQ(words::TrN("%1$s day", "%1$s days", 1), "%1$s day");
  // The singular goes by magnitude, so -1 counts as one while 0 takes the plural.
  EXPECT_EQ(words::TrN("%1$s day", "%1$s days", -1), "%1$s day");
  EXPECT_EQ(words::TrN("%1$s day", "%1$s days", 0), "%1$s days");
}

TEST_F(Words, GermanGroupsDigitsAndPutsTheDollarAfter) {
  ASSERT_TRUE(words::Use("de", kLocale));
  EXPECT_EQ(words::Current(), "de");
  EXPECT_EQ(words::Tr("Language: %1$s"), "Sprache: %1$s");
  // LLONG_MIN has no positive counterpart in long long, so negating it first would overflow. The
  // minus literals are split because a hex escape would otherwise swallow the digit after it.
  const std::map<long long, std::string> cases{{0, "0"},
                                               {999, "999"},
                                               {1000, "1.000"},
                                               {276000, "276.000"},
                                               {2147483647, "2.147.483.647"},
                                               {-1234, "\xE2\x88\x92" "1.234"},
                                               {LLONG_MIN, "\xE2\x88\x92" "9.223.372.036.854.775.808"}};
  for (const auto& [value, want] : cases) EXPECT_EQ(words::Number(value), want) << value;
  EXPECT_EQ(words::Money(1600), "1.600\xC2\xA0$");
}

TEST_F(Words, ContentNamesAndTheUntranslatedPassThrough) {
  ASSERT_TRUE(words::Use("es", kLocale));
  EXPECT_EQ(words::TrText("Knife"), "Navaja");
  EXPECT_EQ(words::TrText("A name no catalogue has"), "A name no catalogue has");
  EXPECT_EQ(words::TrText(""), "");
}

TEST_F(Words, AMissingCatalogueKeepsEnglish) {
  EXPECT_FALSE(words::Use("fr", kLocale));
  EXPECT_EQ(words::Current(), "en");
  // German exists under kLocale, so here it is the directory that makes the call fail.
  EXPECT_FALSE(words::Use("de", "/nonexistent"));
  EXPECT_EQ(words::Tr("Language: %1$s"), "Language: %1$s");
}

// A later choice replaces an earlier one, and taking it clears it.
TEST_F(Words, TheChoiceWaitsForTheFrontEnd) {
  EXPECT_FALSE(words::TakeChoice());
  words::Choose("de");
  words::Choose("");
  EXPECT_EQ(words::TakeChoice(), std::optional<std::string>(""));
  EXPECT_FALSE(words::TakeChoice());
}

std::map<std::string, std::string> env;
// Keeps getenv's contract: null means unset, which differs from set but empty. The pointer reaches
// into env and lasts only until env is next assigned.
const char* Get(const char* name) {
  const auto it = env.find(name);
  return it == env.end() ? nullptr : it->second.c_str();
}

// In "fr:es_MX:de", fr is passed over and es_MX is cut to es, so de is not reached. A LANGUAGE
// list with no match falls through to LANG, but an unmatched LC_ALL ends in English.
TEST_F(Words, TheEnvironmentAsksInGettextsOrder) {
  struct Case {
    std::map<std::string, std::string> vars;
    const char* want;
  } cases[] = {
      {{}, "en"},
      {{{"LANG", "C.UTF-8"}}, "en"},
      {{{"LANG", "de_DE.UTF-8"}}, "de"},
      {{{"LANG", "de_AT@euro"}}, "de"},
      {{{"LANGUAGE", "es"}}, "es"},
      {{{"LANGUAGE", "fr:es_MX:de"}, {"LANG", "de_DE.UTF-8"}}, "es"},
      {{{"LANGUAGE", "fr"}, {"LANG", "de_DE.UTF-8"}}, "de"},
      {{{"LANGUAGE", ""}, {"LC_MESSAGES", "es_ES.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "es"},
      {{{"LC_ALL", "de_CH.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}}, "de"},
      // The first of LC_ALL, LC_MESSAGES and LANG that is set decides, as for the C library.
      {{{"LC_ALL", "fr_FR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "en"},
  };
  for (const auto& c : cases) {
    env = c.vars;
    // An empty map has no first entry to print, hence the check.
    EXPECT_EQ(words::FromEnvironment(Get), c.want) << (c.vars.empty() ? "" : c.vars.begin()->second);
  }
}

}  // namespace
