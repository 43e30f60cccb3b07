// Painted shapes: a card's soft edge gives each pixel about the share of it
// that the shape covers, so a card lies where its rectangle says, to the
// fraction of a pixel; a shadow fades evenly across its blur.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/window/ShapeRaster.h"

namespace {

using window::PixelRect;
using window::Rgba;
using window::RoundShape;

constexpr int kW = 64, kH = 48;

std::vector<Uint32> Paint(const RoundShape& shape, SDL_Rect area = {0, 0, kW, kH}) {
  std::vector<Uint32> pixels(static_cast<std::size_t>(area.w * area.h), 0xdeadbeef);
  window::PaintShape(shape, area, pixels.data(), area.w * 4);
  return pixels;
}

int AlphaOf(Uint32 pixel) { return static_cast<int>(pixel >> 24); }

// The share of pixel (x, y) inside the rounded rectangle: the overlap
// itself for a plain one, else counted on a grid of 16 x 16 points.
double Covered(const PixelRect& r, float radius, int x, int y) {
  if (radius <= 0) {
    auto overlap = [](double a0, double a1, double b0) { return std::max(0.0, std::min(a1, b0 + 1) - std::max(a0, b0)); };
    return overlap(r.x, r.x + r.w, x) * overlap(r.y, r.y + r.h, y);
  }
  const double k = std::min<double>(radius, std::min(r.w, r.h) / 2.0);
  int inside = 0;
  for (int i = 0; i < 16; ++i) {
    for (int j = 0; j < 16; ++j) {
      const double px = x + (i + 0.5) / 16, py = y + (j + 0.5) / 16;
      if (px < r.x || px > r.x + r.w || py < r.y || py > r.y + r.h) continue;
      // Within a corner's square, only the quarter circle counts.
      const double cx = std::clamp(px, r.x + k, r.x + r.w - k), cy = std::clamp(py, r.y + k, r.y + r.h - k);
      if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= k * k) ++inside;
    }
  }
  return inside / 256.0;
}

TEST(PaintedShapes, GiveEachPixelTheShareOfItThatTheShapeCovers) {
  const struct {
    const char* what;
    PixelRect r;
    float radius;
    int worst;  // the most a pixel's opacity may differ from its share, of 255
  } cases[] = {
      // A straight edge's fade is exactly the share covered.
      {"a plain rectangle on whole pixels", {8, 6, 40, 30}, 0, 0},
      {"a plain rectangle on half pixels", {8.5f, 6.5f, 40, 30}, 0, 1},
      {"a plain rectangle anywhere", {8.3f, 6.8f, 40.2f, 30.7f}, 0, 1},
      // Along a curve the fade follows the distance to the edge, which is
      // the share covered but for the curve's bend within the pixel: a few
      // hundredths of a pixel (and the grid counting the share errs by as much).
      {"a card", {6.25f, 5.5f, 50, 36}, 12, 16},
      {"a pill", {4.6f, 10.2f, 54, 20}, 10, 16},
      {"a dot", {20.3f, 18.7f, 8, 8}, 4, 16},
  };
  for (const auto& c : cases) {
    const auto pixels = Paint(window::FilledShape(c.r, c.radius, Rgba{40, 50, 60, 255}, Rgba{40, 50, 60, 255}));
    int worst = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const double share = Covered(c.r, c.radius, x, y);
        const int alpha = AlphaOf(pixels[static_cast<std::size_t>(y * kW + x)]);
        // Wholly inside or outside is exact.
        if (share >= 1) {
          EXPECT_EQ(alpha, 255) << c.what << " at " << x << "," << y;
        }
        if (share <= 0) {
          EXPECT_EQ(alpha, 0) << c.what << " at " << x << "," << y;
        }
        worst = std::max(worst, static_cast<int>(std::lround(std::abs(alpha - 255 * share))));
      }
    }
    EXPECT_LE(worst, c.worst) << c.what;
  }
}

TEST(PaintedShapes, FillTheirGradientFromTopToBottomAndPartsMatchTheWhole) {
  const RoundShape shape = window::FilledShape({4.5f, 3.25f, 52, 40}, 9, Rgba{100, 20, 240, 255}, Rgba{20, 200, 60, 255});
  const auto whole = Paint(shape);
  const Uint32 top = whole[static_cast<std::size_t>(4 * kW + 30)], bottom = whole[static_cast<std::size_t>(42 * kW + 30)];
  EXPECT_EQ(AlphaOf(top), 255);
  EXPECT_NEAR(static_cast<int>(top >> 16 & 255), 100, 4);
  EXPECT_NEAR(static_cast<int>(bottom >> 16 & 255), 20, 4);
  EXPECT_NEAR(static_cast<int>(bottom >> 8 & 255), 200, 6);
  // A piece painted alone holds exactly the pixels of the whole there: the
  // pieces of a kept strip, or what shows of a shape, meet without a seam.
  const SDL_Rect piece{7, 5, 20, 30};
  const auto part = Paint(shape, piece);
  for (int y = 0; y < piece.h; ++y) {
    for (int x = 0; x < piece.w; ++x) {
      ASSERT_EQ(part[static_cast<std::size_t>(y * piece.w + x)],
                whole[static_cast<std::size_t>((piece.y + y) * kW + piece.x + x)])
          << "at " << piece.x + x << "," << piece.y + y;
    }
  }
}

TEST(PaintedShapes, AShadowFadesEvenlyAcrossItsBlur) {
  const float blur = 12;
  const Rgba color{31, 36, 55, 90};
  const PixelRect r{12, 10, 40, 28};
  const auto pixels = Paint(window::ShadowShape(r, 8, blur, color));
  // Down the middle column, from well above the top edge into the shadow.
  const int x = 32;
  int last = -1;
  for (int y = 0; y < 24; ++y) {
    const int alpha = AlphaOf(pixels[static_cast<std::size_t>(y * kW + x)]);
    const float d = r.y - (static_cast<float>(y) + 0.5f);  // how far above the edge
    if (d >= blur / 2) {
          EXPECT_EQ(alpha, 0) << y;
        }
    if (d <= -blur / 2) {
          EXPECT_EQ(alpha, color.a) << y;
        }
    if (std::abs(d) < blur / 2) {
          EXPECT_NEAR(alpha, color.a * (0.5 - d / blur), 1) << y;
        }
    EXPECT_GE(alpha, last) << y;
    last = alpha;
  }
  // The corners are as soft as the sides: the same fade on the diagonal.
  const int corner = AlphaOf(pixels[static_cast<std::size_t>(10 * kW + 14)]);
  EXPECT_GT(corner, 0);
  EXPECT_LT(corner, color.a);
}

}  // namespace
