// When the window wakes to draw by itself: never while nothing can change,
// and in time for each thing that changes the screen without input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/window/FramePacing.h"

namespace {

using window::Pending;

struct Case {
  const char* what;
  double now;
  Pending pending;
  double expected;  // negative: sleep until an event
};

TEST(FramePacing, WakesForTheSoonestChangeAndOtherwiseSleeps) {
  // Pending lists, in order, a step waiting for the frame's end, the clock time a step is due (-1
  // for none), whether the caret blinks, and the seconds left on a countdown. With 5.1 due at 5.0
  // and 2.5 left, the step wins: 0.1 against 0.5.
  const Case cases[] = {
      {"nothing pending", 12.3, {}, -1},
      {"a timed step in 2 s", 10.0, {false, 12.0, false, 0}, 2.0},
      {"an overdue step", 10.0, {false, 9.0, false, 0}, 0.0},
      {"a step waiting for the frame's end", 10.0, {true, 50.0, false, 0}, 0.0},
      {"the caret shown, goes off at .55", 10.25, {false, -1, true, 0}, 0.30},
      {"the caret off, comes on at the whole second", 10.75, {false, -1, true, 0}, 0.25},
      {"the caret beats a later step", 10.5, {false, 20.0, true, 0}, 0.05},
      {"a countdown of 2.4 s shows 3 until 2", 0, {false, -1, false, 2.4}, 0.4},
      {"a countdown at a whole second", 0, {false, -1, false, 2.0}, 1.0},
      {"a step sooner than the countdown", 5.0, {false, 5.1, false, 2.5}, 0.1},
  };
  for (const Case& c : cases) {
    // Differences such as 10.55 - 10.25 are inexact in binary, hence the tolerance.
    EXPECT_NEAR(window::SecondsUntilNextChange(c.now, c.pending), c.expected, 1e-9) << c.what;
  }
}

TEST(FramePacing, TheCaretBlinksOncePerSecond) {
  EXPECT_TRUE(window::CaretShown(3.0));
  // These two times lie on either side of the switch at .55 of a second.
  EXPECT_TRUE(window::CaretShown(3.54));
  EXPECT_FALSE(window::CaretShown(3.56));
  EXPECT_FALSE(window::CaretShown(3.99));
}

TEST(FramePacing, TimeoutsAreNeverEarlyAndNeverOverflow) {
  EXPECT_EQ(window::WaitTimeoutMs(-1), -1);
  // NaN compares false with every number, so a plain test for negative would miss it.
  EXPECT_EQ(window::WaitTimeoutMs(std::nan("")), -1);
  EXPECT_EQ(window::WaitTimeoutMs(0), 1);
  // 300 ms plus one, so the wake never precedes the change.
  EXPECT_EQ(window::WaitTimeoutMs(0.3), 301);
  // 1e15 ms would overflow an int; the wait is capped at an hour, plus the same extra millisecond.
  EXPECT_EQ(window::WaitTimeoutMs(1e12), 3600001);
  EXPECT_EQ(window::WaitTimeoutMs(std::numeric_limits<double>::infinity()), 3600001);
}

}  // namespace
