// Numbers read and written as text: the same answers as the C++ library's
// own conversions give on the desktop, whatever the locale.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <system_error>

#include "platform/number.h"

namespace {

std::string LibraryFixed(double value) {
  char buffer[512];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

// What from_chars makes of the whole text: false unless it reads all of it.
bool LibraryParse(const std::string& text, double& out) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

TEST(FixedNumber, WritesTheShortestPlainDecimalThatReadsBack) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {0.5, "0.5"},
      {100, "100"},
      {50, "50"},
      {-2.25, "-2.25"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e21, "1000000000000000000000"},
      {1.5e-7, "0.00000015"},
      {123456789.125, "123456789.125"},
      {9007199254740993.0, "9007199254740992"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::FixedNumber(c.value), c.text) << c.text;
    EXPECT_EQ(platform::FixedNumber(c.value), LibraryFixed(c.value)) << c.text;
  }
  EXPECT_EQ(platform::FixedNumber(std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(platform::FixedNumber(-std::numeric_limits<double>::infinity()), "-inf");
  EXPECT_EQ(platform::FixedNumber(std::nan("")), "nan");
}

// Any finite double at all, from the smallest to the largest: the same text
// as the library's, and it reads back as the same number.
TEST(FixedNumber, MatchesTheLibraryOverTheWholeRange) {
  std::mt19937_64 bits(20270101);
  int checked = 0;
  while (checked < 20000) {
    const double value = std::bit_cast<double>(bits());
    if (!std::isfinite(value)) continue;
    ++checked;
    const std::string text = platform::FixedNumber(value);
    ASSERT_EQ(text, LibraryFixed(value)) << std::hexfloat << value;
    double back = 0;
    ASSERT_TRUE(platform::ParseNumber(text, back)) << text;
    ASSERT_EQ(back, value) << text;
  }
  // Amounts as the game has them: whole and halved coins.
  for (int i = -2000; i <= 2000; ++i) {
    ASSERT_EQ(platform::FixedNumber(i / 4.0), LibraryFixed(i / 4.0)) << i;
  }
}

TEST(ParseNumber, AcceptsWhatTheLibraryAccepts) {
  const char* texts[] = {"0",   "5",    "-5",   "1.5",  ".5",   "5.",   "1e3",   "1E-3", "2.5e+2", "-0",
                         "inf", "-INF", "Infinity", "nan", "1e999", "",   "-",     "+1",   " 1",     "1 ",
                         "1e",  "1e+",  ".",    "..5",  "1.2.3", "0x10", "abc",  "1,5",  "--1",    "5e-400"};
  for (const std::string text : texts) {
    double ours = 7, theirs = 7;
    const bool oursRead = platform::ParseNumber(text, ours);
    const bool theirsRead = LibraryParse(text, theirs);
    EXPECT_EQ(oursRead, theirsRead) << "\"" << text << "\"";
    if (!oursRead) {
      EXPECT_EQ(ours, 7) << "\"" << text << "\" changed the number it did not read";
    } else if (std::isnan(theirs)) {
      EXPECT_TRUE(std::isnan(ours)) << text;
    } else {
      EXPECT_EQ(ours, theirs) << "\"" << text << "\"";
    }
  }
}

// A locale with a comma for its decimal point changes neither way.
TEST(ParseNumber, IgnoresTheLocalesDecimalPoint) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old ? old : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  double value = 0;
  EXPECT_TRUE(platform::ParseNumber("2.5", value));
  EXPECT_EQ(value, 2.5);
  EXPECT_FALSE(platform::ParseNumber("2,5", value));
  EXPECT_EQ(platform::FixedNumber(2.5), "2.5");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
