// Kept shapes: a rounded card or shadow copied from its texture shows the
// very pixels it showed when it was painted for one frame only, the same on
// every frame, and the kept textures are forgotten when the output changes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "app/window/Painter.h"
#include "tests/sdl/canvas.h"

namespace {

using window::Painter;
using window::PixelRect;
using window::Rgba;

constexpr int kW = 200, kH = 160;

struct Canvas : testing_sdl::SoftwareCanvas {
  Canvas() : SoftwareCanvas(kW, kH) {}
};

using Scene = std::function<void(Painter&)>;

struct Case {
  const char* name;
  Scene draw;
};

// Shapes at whole and fractional places, opaque and see-through, wide,
// narrow and plain, and a shadow with the card that hides its middle.
const Case kCases[] = {
    {"opaque card", [](Painter& p) { p.RoundRect({20.5f, 30.25f, 150, 60}, 18, Rgba{255, 255, 255, 255}); }},
    {"gradient button",
     [](Painter& p) { p.RoundRect({10, 10, 170, 48}, 24, Rgba{109, 99, 245, 255}, Rgba{79, 70, 229, 255}); }},
    {"see-through card", [](Painter& p) { p.RoundRect({15.7f, 20.3f, 120, 90}, 12, Rgba{0, 0, 0, 110}); }},
    {"narrow bar", [](Painter& p) { p.RoundRect({30.5f, 20, 6, 100}, 3, Rgba{79, 70, 229, 255}); }},
    {"thin dot", [](Painter& p) { p.RoundRect({100.2f, 80.6f, 8, 8}, 4, Rgba{79, 70, 229, 255}); }},
    {"plain rectangle", [](Painter& p) { p.RoundRect({5.5f, 5.5f, 180, 140}, 0, Rgba{240, 242, 250, 255}); }},
    {"shadow alone", [](Painter& p) { p.Shadow({30, 33, 140, 70}, 18, 12, Rgba{31, 36, 55, 60}); }},
    {"shadow under its card",
     [](Painter& p) {
       const PixelRect card{30.5f, 30.5f, 140, 70};
       p.Shadow({card.x, card.y + 3, card.w, card.h}, 18, 12, Rgba{31, 36, 55, 60}, Painter::Cover{card, 18});
       p.RoundRect(card, 18, Rgba{255, 255, 255, 255});
     }},
    {"tall gradient card over its shadow",
     [](Painter& p) {
       const PixelRect card{20.5f, 8.25f, 150, 140};
       p.Shadow({card.x, card.y + 3, card.w, card.h}, 18, 12, Rgba{31, 36, 55, 60}, Painter::Cover{card, 18});
       p.RoundRect(card, 18, Rgba{109, 99, 245, 255}, Rgba{79, 70, 229, 255});
     }},
    {"tall see-through panel", [](Painter& p) { p.RoundRect({40.3f, 5.6f, 110, 148}, 14, Rgba{0, 0, 0, 110}); }},
};

// Draws a scene over a coloured ground, the shapes kept or not.
std::vector<Uint8> Draw(Canvas& canvas, Painter& painter, const Scene& scene) {
  painter.BeginFrame(kW, kH, 1);
  painter.Clear(Rgba{200, 210, 230, 255});
  scene(painter);
  return canvas.Pixels();
}

class KeptShapes : public ::testing::TestWithParam<Case> {};

// The window's first frame paints every shape for that frame alone, and
// later frames copy the shapes kept: the player must not see the screen
// change between the two.
TEST_P(KeptShapes, ShowTheSamePixelsAsAShapePaintedForOneFrame) {
  Canvas kept, second, direct;
  ASSERT_TRUE(kept.renderer && second.renderer && direct.renderer) << SDL_GetError();
  Painter keeping(kept.renderer);
  Painter atSecondUse(second.renderer, window::KeepShapes::AtSecondUse);
  Painter never(direct.renderer, window::KeepShapes::Never);
  const auto first = Draw(kept, keeping, GetParam().draw);
  EXPECT_GT(keeping.keptBytes(), 0u) << "the shape was painted for the frame, not kept";
  EXPECT_EQ(Draw(kept, keeping, GetParam().draw), first) << "a kept shape must copy the same pixels on every frame";
  EXPECT_EQ(Draw(second, atSecondUse, GetParam().draw), first) << "the first frame, before the shape is kept";
  EXPECT_EQ(Draw(second, atSecondUse, GetParam().draw), first) << "the second frame, which keeps it";
  EXPECT_GT(atSecondUse.keptBytes(), 0u);
  EXPECT_EQ(Draw(direct, never, GetParam().draw), first) << "a shape never kept";
}

INSTANTIATE_TEST_SUITE_P(Shapes, KeptShapes, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// An OpenGL renderer (Mesa draws it on the processor with no display)
// drawing into a picture of its own.
class GlCanvas {
 public:
  GlCanvas() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    video_ = true;
    window_ = SDL_CreateWindow("painter", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    renderer = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    target_ = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kW, kH) : nullptr;
    if (!target_ || SDL_SetRenderTarget(renderer, target_) != 0) Close();
  }
  ~GlCanvas() {
    Close();
    if (window_) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  GlCanvas(const GlCanvas&) = delete;
  GlCanvas& operator=(const GlCanvas&) = delete;

  std::vector<Uint8> Pixels() {
    std::vector<Uint8> out(static_cast<std::size_t>(kW) * kH * 4);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), kW * 4) != 0) out.clear();
    return out;
  }

  SDL_Renderer* renderer = nullptr;

 private:
  void Close() {
    if (target_) SDL_DestroyTexture(target_);
    if (renderer) SDL_DestroyRenderer(renderer);
    target_ = nullptr;
    renderer = nullptr;
  }
  bool video_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Texture* target_ = nullptr;
};

std::vector<Uint8> DrawOn(GlCanvas& canvas, Painter& painter, const Scene& scene) {
  painter.BeginFrame(kW, kH, 1);
  painter.Clear(Rgba{200, 210, 230, 255});
  scene(painter);
  return canvas.Pixels();
}

// An accelerated renderer copies each kept shape whole, blended, its tile
// stretched, and keeps see-through plain rectangles too: on OpenGL that
// must show the very pixels that the pieces copied for the software
// renderer show there, on the first frame and on the frames after it.
TEST(KeptShapesOnOpenGl, CopiedWholeShowWhatThePiecesShow) {
  GlCanvas canvas;
  if (!canvas.renderer) GTEST_SKIP() << "no OpenGL renderer here: " << SDL_GetError();
  std::vector<Case> cases(std::begin(kCases), std::end(kCases));
  cases.push_back({"see-through plain gradient", [](Painter& p) {
                     p.RoundRect({10.5f, 40.25f, 170, 9.5f}, 0, Rgba{42, 31, 122, 70}, Rgba{42, 31, 122, 0});
                   }});
  cases.push_back({"cards in a row", [](Painter& p) {
                     for (float y : {8.0f, 58.5f, 109.25f}) {
                       const PixelRect card{6.5f, y, 187, 44};
                       p.Shadow({card.x, card.y + 2, card.w, card.h}, 12, 8, Rgba{31, 36, 55, 34}, Painter::Cover{card, 12});
                       p.RoundRect(card, 12, Rgba{255, 255, 255, 255});
                     }
                   }});
  for (const Case& c : cases) {
    std::vector<Uint8> pieces[2], whole[2];
    {
      Painter software(canvas.renderer, window::KeepShapes::AtSecondUse, window::Copies::ForSoftware);
      for (auto& frame : pieces) frame = DrawOn(canvas, software, c.draw);
    }
    {
      Painter accelerated(canvas.renderer, window::KeepShapes::AtSecondUse, window::Copies::ForAccelerated);
      for (auto& frame : whole) frame = DrawOn(canvas, accelerated, c.draw);
      EXPECT_GT(accelerated.keptBytes(), 0u) << c.name;
    }
    ASSERT_FALSE(pieces[0].empty()) << SDL_GetError();
    EXPECT_EQ(pieces[1], pieces[0]) << c.name << ": the kept shape";
    EXPECT_EQ(whole[0], pieces[0]) << c.name << ": the first frame, painted";
    EXPECT_EQ(whole[1], pieces[0]) << c.name << ": the second frame, kept";
  }
}

TEST(KeptShapesMemory, IsForgottenWhenTheOutputOrScaleChanges) {
  Canvas canvas;
  ASSERT_TRUE(canvas.renderer) << SDL_GetError();
  Painter painter(canvas.renderer);
  painter.BeginFrame(kW, kH, 1);
  painter.RoundRect({10, 10, 100, 50}, 12, Rgba{255, 255, 255, 255});
  const std::size_t one = painter.keptBytes();
  ASSERT_GT(one, 0u);
  painter.BeginFrame(kW, kH, 1);
  painter.RoundRect({10, 10, 100, 50}, 12, Rgba{255, 255, 255, 255});
  EXPECT_EQ(painter.keptBytes(), one) << "the same shape again is not kept twice";
  painter.BeginFrame(kW, kH, 1.5f);
  EXPECT_EQ(painter.keptBytes(), 0u);
  painter.RoundRect({10, 10, 100, 50}, 12, Rgba{255, 255, 255, 255});
  painter.BeginFrame(kW + 1, kH, 1.5f);
  EXPECT_EQ(painter.keptBytes(), 0u);
}

TEST(KeptShapesMemory, StaysBoundedHoweverManyShapesAFrameHas) {
  Canvas canvas;
  ASSERT_TRUE(canvas.renderer) << SDL_GetError();
  Painter painter(canvas.renderer);
  // Every frame a new set of large shapes: the old ones make room.
  for (int frame = 0; frame < 5; ++frame) {
    painter.BeginFrame(kW, kH, 1);
    for (int i = 0; i < 10; ++i) {
      painter.RoundRect({0, 0, 1500 + static_cast<float>(frame), 1000 + static_cast<float>(i)}, 12,
                        Rgba{255, 255, 255, 255});
    }
  }
  EXPECT_LE(painter.keptBytes(), std::size_t{48} << 20);
}

// A wide opaque gradient is kept as a narrow strip and stretched: it must
// copy exactly the pixels that its whole texture copied.
TEST(KeptShapes, AWideGradientKeptAsAStripCopiesWhatItsWholeTextureCopied) {
  const struct {
    const char* what;
    PixelRect r;
    Rgba top, bottom;
  } cases[] = {
      {"the whole output", {0, 0, kW, kH}, Rgba{244, 245, 255, 255}, Rgba{228, 231, 246, 255}},
      {"on half pixels", {5.5f, 5.5f, 180, 140}, Rgba{109, 99, 245, 255}, Rgba{79, 70, 229, 255}},
      {"anywhere", {10.3f, 7.8f, 150.4f, 100.6f}, Rgba{42, 31, 122, 255}, Rgba{70, 50, 160, 255}},
      {"one colour", {-3.25f, 20.6f, 210, 30.2f}, Rgba{255, 255, 255, 255}, Rgba{255, 255, 255, 255}},
  };
  for (const auto& c : cases) {
    Canvas strip, whole;
    ASSERT_TRUE(strip.renderer && whole.renderer) << SDL_GetError();
    Painter painter(strip.renderer);
    const auto drawn = Draw(strip, painter, [&](Painter& p) { p.RoundRect(c.r, 0, c.top, c.bottom); });
    // A whole texture would take four bytes a pixel.
    EXPECT_LT(painter.keptBytes(), static_cast<std::size_t>(c.r.w * c.r.h * 2)) << c.what << ": not kept as a strip";

    // The whole shape's texture, made and copied as every kept shape is.
    window::ShapeCache cache(whole.renderer, window::KeepShapes::AtFirstUse);
    const float ox = std::floor(c.r.x) - 2, oy = std::floor(c.r.y) - 2;
    const int w = static_cast<int>(std::ceil(c.r.x + c.r.w + 2) - ox), h = static_cast<int>(std::ceil(c.r.y + c.r.h + 2) - oy);
    const PixelRect local{c.r.x - ox, c.r.y - oy, c.r.w, c.r.h};
    const auto kept = cache.Get("whole", w, h, window::FilledShape(local, 0, c.top, c.bottom));
    ASSERT_TRUE(kept);
    Painter ground(whole.renderer, window::KeepShapes::Never);
    ground.Clear(Rgba{200, 210, 230, 255});
    const SDL_Rect at{static_cast<int>(ox), static_cast<int>(oy), w, h};
    window::ShapeCache::Copy(whole.renderer, kept, {0, 0, w, h}, at);
    const auto expected = whole.Pixels();
    int off = 0, first = -1;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      if (drawn[i] != expected[i]) {
        if (first < 0) first = static_cast<int>(i);
        ++off;
      }
    }
    EXPECT_EQ(off, 0) << c.what << ": first at x " << (first / 4) % kW << " y " << first / 4 / kW << " "
                      << (first >= 0 ? int(drawn[first]) : 0) << " vs " << (first >= 0 ? int(expected[first]) : 0);
  }
}


// A wide or tall shape is kept with its runs of alike columns and rows cut
// down to tiles that are repeated: any part of it, copied blended or not,
// must show exactly the pixels its whole texture shows, in a fraction of
// the bytes.
TEST(KeptShapes, AWideShapeKeptCutCopiesWhatItsWholeTextureCopied) {
  constexpr int w = 190, h = 150;
  const struct {
    const char* what;
    window::RoundShape shape;
  } shapes[] = {
      {"opaque card", window::FilledShape({4.5f, 5.25f, 180, 76}, 18, Rgba{255, 255, 255, 255}, Rgba{255, 255, 255, 255})},
      {"see-through card", window::FilledShape({2.7f, 3.3f, 181, 80}, 12, Rgba{0, 0, 0, 110}, Rgba{0, 0, 0, 110})},
      {"shadow", window::ShadowShape({14, 14, 160, 60}, 18, 12, Rgba{31, 36, 55, 60})},
      {"tall gradient card", window::FilledShape({4.5f, 5.25f, 180, 139.5f}, 18, Rgba{109, 99, 245, 255},
                                                 Rgba{79, 70, 229, 255})},
      {"tall see-through card", window::FilledShape({2.7f, 3.3f, 120, 141}, 12, Rgba{0, 0, 0, 110}, Rgba{0, 0, 0, 110})},
      {"tall shadow", window::ShadowShape({14, 14, 160, 120}, 18, 12, Rgba{31, 36, 55, 60})},
  };
  const struct {
    const char* what;
    SDL_Rect from;
    SDL_BlendMode mode;
  } parts[] = {
      {"whole", {0, 0, w, h}, SDL_BLENDMODE_BLEND},
      {"a band across", {0, 20, w, 30}, SDL_BLENDMODE_BLEND},
      {"the middle unblended", {25, 10, 140, 60}, SDL_BLENDMODE_NONE},
      {"within the run", {61, 0, 37, h}, SDL_BLENDMODE_BLEND},
      {"the right edge", {150, 0, 40, h}, SDL_BLENDMODE_BLEND},
      {"a band within the rows' run", {0, 61, w, 37}, SDL_BLENDMODE_BLEND},
      {"the bottom edge", {0, 118, w, 32}, SDL_BLENDMODE_BLEND},
      {"within both runs, unblended", {61, 57, 43, 41}, SDL_BLENDMODE_NONE},
  };
  for (const auto& shape : shapes) {
    Canvas cut, whole;
    ASSERT_TRUE(cut.renderer && whole.renderer) << SDL_GetError();
    window::ShapeCache cache(cut.renderer, window::KeepShapes::AtFirstUse);
    const auto kept = cache.Get("shape", w, h, shape.shape);
    ASSERT_TRUE(kept) << shape.what;
    EXPECT_LT(cache.bytes(), std::size_t{w * h * 4 * 2 / 3}) << shape.what << ": not cut";
    // The whole texture of the shape.
    SDL_Texture* texture = window::PaintedTexture(whole.renderer, shape.shape, {0, 0, w, h});
    ASSERT_NE(texture, nullptr) << SDL_GetError();
    for (const auto& part : parts) {
      for (Canvas* c : {&cut, &whole}) {
        SDL_SetRenderDrawColor(c->renderer, 200, 210, 230, 255);
        SDL_RenderClear(c->renderer);
      }
      const SDL_Rect to{part.from.x + 5, part.from.y + 7, part.from.w, part.from.h};
      SDL_SetTextureBlendMode(kept.texture, part.mode);
      window::ShapeCache::Copy(cut.renderer, kept, part.from, to);
      SDL_SetTextureBlendMode(texture, part.mode);
      SDL_RenderCopy(whole.renderer, texture, &part.from, &to);
      EXPECT_TRUE(cut.Pixels() == whole.Pixels()) << shape.what << ", " << part.what;
    }
    SDL_DestroyTexture(texture);
  }
}

// Shapes far larger than the output, or far beyond it, are painted only as
// far as they show: a card wider than any screen covers the output, one far
// off leaves it as it was, and neither takes long or goes wrong.
TEST(PaintedShapesFarOut, ArePaintedOnlyWhereTheyShow) {
  Canvas canvas;
  ASSERT_TRUE(canvas.renderer) << SDL_GetError();
  Painter painter(canvas.renderer);
  const Rgba card{250, 240, 230, 255};
  const auto ground = Draw(canvas, painter, [](Painter&) {});
  for (float radius : {0.0f, 40.0f}) {
    const auto covered = Draw(canvas, painter, [&](Painter& p) { p.RoundRect({-5e8f, -3e8f, 1e9f, 7e8f}, radius, card); });
    const std::size_t middle = (static_cast<std::size_t>(kH / 2) * kW + kW / 2) * 4;
    EXPECT_EQ(covered[middle + 2], card.r) << radius;
    EXPECT_EQ(covered[middle], card.b) << radius;
    EXPECT_EQ(Draw(canvas, painter, [&](Painter& p) { p.RoundRect({1e12f, 3e11f, 80, 40}, radius, card); }), ground)
        << radius;
    EXPECT_EQ(Draw(canvas, painter,
                   [&](Painter& p) { p.Shadow({-1e12f, 20, 80, 40}, radius, 1e30f, Rgba{0, 0, 0, 90}); }),
              ground)
        << radius;
  }
}

// The window keeps a shape only when it comes a second time; until then
// it is drawn in place.
TEST(KeptShapesMemory, TheWindowKeepsAShapeAtItsSecondUse) {
  Canvas canvas;
  ASSERT_TRUE(canvas.renderer) << SDL_GetError();
  Painter painter(canvas.renderer, window::KeepShapes::AtSecondUse);
  painter.BeginFrame(kW, kH, 1);
  painter.RoundRect({10, 10, 100, 50}, 12, Rgba{255, 255, 255, 255});
  painter.RoundRect({10, 70, 100, 40}, 12, Rgba{255, 255, 255, 255});  // another shape
  EXPECT_EQ(painter.keptBytes(), 0u);
  painter.BeginFrame(kW, kH, 1);
  painter.RoundRect({10, 10, 100, 50}, 12, Rgba{255, 255, 255, 255});
  EXPECT_GT(painter.keptBytes(), 0u);
}

}  // namespace
