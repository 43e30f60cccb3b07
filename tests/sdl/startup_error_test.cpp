// A start-up error is said on standard error and, when nobody reads that
// (no terminal, as from the desktop's menu), in a message box with the same
// words; the exit status is the caller's.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/window/StartupError.h"

namespace {

struct Shown {
  std::string title, text;
};

// The words of a text, whatever lines it is broken into.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST(StartupError, TheBoxSaysWhatStandardErrorSaysWhenNoTerminalReadsIt) {
  const std::string message =
      "cannot use the store /home/alex/.local/share/lifesim/lifesim.db: the file is not a lifesim store; the file "
      "and its journal were left as they are: to begin afresh, move it away, or start with --store and another file";
  struct Case {
    const char* name;
    bool terminal;
    bool hasBox;
    bool boxShown;
  } cases[] = {
      {"from the menu: no terminal", false, true, true},
      {"from a terminal", true, true, false},
      {"no display to show a box on", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream err;
    std::vector<Shown> shown;
    window::ErrorOutlets outlets;
    outlets.err = &err;
    outlets.errIsTerminal = c.terminal;
    if (c.hasBox) outlets.box = [&](const std::string& title, const std::string& text) { shown.push_back({title, text}); };
    EXPECT_EQ(window::SayCannotStart(message, 1, outlets), 1);
    EXPECT_EQ(err.str(), "lifesim: " + message + "\n");
    ASSERT_EQ(shown.size(), c.boxShown ? 1u : 0u);
    if (!c.boxShown) continue;
    EXPECT_EQ(shown[0].title, window::kCannotStartTitle);
    EXPECT_EQ(Words(shown[0].text), Words(message));
    std::istringstream lines(shown[0].text);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) EXPECT_LE(line.size(), 72u) << line;
    EXPECT_GT(count, 1) << "a long message is broken into lines";
  }
}

TEST(StartupError, LinesBreakAtSpacesAndALongWordKeepsALineOfItsOwn) {
  EXPECT_EQ(window::BreakLines("one two three", 7), "one two\nthree");
  EXPECT_EQ(window::BreakLines("a /a/very/long/path b", 5), "a\n/a/very/long/path\nb");
  EXPECT_EQ(window::BreakLines("short", 72), "short");
  EXPECT_EQ(window::BreakLines("", 72), "");
}

}  // namespace
