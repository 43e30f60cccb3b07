// A name is cut at a generous length, counted in characters as a player sees
// them, and never inside one.
#include <gtest/gtest.h>

#include <string>

#include "core/Name.h"

namespace {

std::string Times(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(Name, IsCutAtTheLimitInCharactersAsTheyAreSeen) {
  const std::string accent = "e\xCC\x81";                                   // e and a combining acute accent
  const std::string family = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";  // woman, joiner, girl: one emoji
  const std::string flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";              // two regional indicators: one flag
  const std::string thumb = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";             // a thumb and its skin tone
  const struct {
    const char* what;
    std::string text, kept;
  } cases[] = {
      {"a short name", "Zoë Ångström", "Zoë Ångström"},
      {"exactly the limit", std::string(64, 'a'), std::string(64, 'a')},
      {"plain letters past it", std::string(65, 'a') + "bcd", std::string(64, 'a')},
      {"two-byte letters", Times("ß", 100), Times("ß", 64)},
      {"letters with accents", Times(accent, 100), Times(accent, 64)},
      {"an accent on the last letter", std::string(63, 'a') + accent + "z", std::string(63, 'a') + accent},
      {"joined emoji", Times(family, 70), Times(family, 64)},
      {"flags", Times(flag, 65), Times(flag, 64)},
      {"emoji with skin tones", Times(thumb, 80), Times(thumb, 64)},
      {"bytes that are not UTF-8", std::string(80, '\xFF'), std::string(64, '\xFF')},
      {"a sequence cut short at the end", std::string(10, 'a') + "\xE2\x82", std::string(10, 'a') + "\xE2\x82"},
      {"nothing but accents", Times("\xCC\x81", 5000), Times("\xCC\x81", 64 * 31)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(core::CutToCharacters(c.text), c.kept) << c.what;
  }
  EXPECT_EQ(core::CutToCharacters("abc", 2), "ab");
  EXPECT_EQ(core::CutToCharacters("", 0), "");
}

}  // namespace
