// Where the logical screen lies in an output of any size, and back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/window/View.h"

namespace {

using window::View;

struct Fit {
  int w, h;
  float scale, x, y;  // the screen's corner in pixels
};

TEST(View, FitsTheScreenCentredWithBars) {
  const Fit cases[] = {
      {360, 640, 1.0f, 0, 0},      // the logical size itself
      {540, 960, 1.5f, 0, 0},      // the default window
      {1000, 640, 1.0f, 320, 0},   // too wide: bars left and right
      {360, 1000, 1.0f, 0, 180},   // too tall: bars above and below
      {720, 1280, 2.0f, 0, 0},     // a high-density output
  };
  for (const Fit& c : cases) {
    const View v(c.w, c.h);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_FLOAT_EQ(v.scale(), c.scale);
    EXPECT_FLOAT_EQ(v.screen().x, c.x);
    EXPECT_FLOAT_EQ(v.screen().y, c.y);
    // A point through the view and back lands where it started.
    const auto p = v.ToLogical(v.ToPixels({100, 300, 0, 0}).x, v.ToPixels({100, 300, 0, 0}).y);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 100, 1e-3);
    EXPECT_NEAR(p->y, 300, 1e-3);
  }
}

TEST(View, OutputsWithNoAreaDrawNothingAndClickNothing) {
  for (auto [w, h] : {std::pair{0, 0}, {0, 640}, {360, 0}, {-5, -5}}) {
    const View v(w, h);
    EXPECT_EQ(v.scale(), 0);
    EXPECT_FALSE(v.ToLogical(0, 0));
    EXPECT_FALSE(v.ToLogical(10, 10));
  }
  const View tiny(1, 1);
  EXPECT_GT(tiny.scale(), 0);
  EXPECT_TRUE(std::isfinite(tiny.screen().x));
}

TEST(View, PointsOffTheScreenOrNotNumbersAreNowhere) {
  const View v(1000, 640);
  EXPECT_FALSE(v.ToLogical(10, 300));    // on the left bar
  EXPECT_FALSE(v.ToLogical(990, 300));   // on the right bar
  EXPECT_FALSE(v.ToLogical(500, 640));   // just below
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(v.ToLogical(nan, 300));
  EXPECT_FALSE(v.ToLogical(500, nan));
}

}  // namespace
