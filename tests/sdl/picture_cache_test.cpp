// Pictures kept at the size they are drawn copy exactly the pixels that the
// whole picture, stretched by SDL at every copy, copied; a clipped one is
// drawn from the whole picture; a missing one is said once.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/window/Painter.h"
#include "tests/sdl/canvas.h"
#include "app/window/PictureCache.h"
#include "platform/sdl/png.h"
#include "tools/source_tree.h"

namespace {

using window::PixelRect;
using window::Rgba;

// Draws pictures from the assets folder through a PictureCache onto a software canvas of 300 by
// 300 and checks what comes back. One test compares the canvas byte by byte with a second one, on
// which the picture's own texture is stretched by SDL. The others watch the bytes the cache holds,
// the texture pointers it returns and the warnings it passes to its callback. Get is told the name
// and the place, so the clip has to be on the renderer before it is called.
constexpr int kW = 300, kH = 300;

struct Canvas : testing_sdl::SoftwareCanvas {
  Canvas() : SoftwareCanvas(kW, kH) {}
};

TEST(PictureCache, APictureKeptAtItsDrawnSizeCopiesWhatTheWholePictureCopied) {
  const platform::sdl::SdlPictures pictures(source_tree::AssetsDir());
  const struct {
    const char* what;
    const char* name;
    PixelRect to;
    Rgba tint;
    std::optional<SDL_Rect> clip;
    // True when Get must return a texture of the drawn size. It is false for the cut picture,
    // whose left edge at 50.5 lies outside a clip starting at 60, and for the one reaching 270.2 +
    // 64 = 334.2 on an output 300 wide.
    bool keptSmaller;
  } cases[] = {
      {"a portrait made small", "Profile1", {20.4f, 30.7f, 99.9f, 99.9f}, Rgba{255, 255, 255, 255}, {}, true},
      {"an icon tinted and see-through", "iconCash", {7.5f, 9.25f, 47.3f, 47.3f}, Rgba{250, 200, 100, 128}, {}, true},
      {"within the clip", "Profile5", {50, 50, 70, 70}, Rgba{255, 255, 255, 255}, SDL_Rect{40, 40, 100, 100}, true},
      {"cut by the clip", "Profile5", {50.5f, 50.5f, 70, 70}, Rgba{255, 255, 255, 255}, SDL_Rect{60, 40, 100, 100}, false},
      {"partly off the output", "iconJobs", {270.2f, 10, 64, 64}, Rgba{255, 255, 255, 255}, {}, false},
      {"at its own size", "iconCash", {3.3f, 4.4f, 128, 128}, Rgba{255, 255, 255, 255}, {}, false},
      {"made larger", "iconCash", {0, 0, 200, 200}, Rgba{255, 255, 255, 255}, {}, false},
  };
  for (const auto& c : cases) {
    Canvas kept, whole;
    ASSERT_TRUE(kept.renderer && whole.renderer) << SDL_GetError();
    std::vector<std::string> warnings;
    window::PictureCache cache(kept.renderer, pictures, [&](const std::string& m) { warnings.push_back(m); });
    std::string error;
    // The reference is loaded straight from the file, so nothing the cache does can reach it.
    SDL_Surface* picture = platform::sdl::LoadPng(pictures.PathOf(c.name), error);
    ASSERT_NE(picture, nullptr) << error;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(whole.renderer, picture);
    SDL_FreeSurface(picture);
    ASSERT_NE(texture, nullptr) << SDL_GetError();
    // Both modes are set outright, so the reference depends neither on the surface's blend mode
    // nor on SDL's scale hint.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // The cache outlives both frames: the second one draws what the first left in it.
    for (int frame = 0; frame < 2; ++frame) {
      window::Painter painter(kept.renderer), plain(whole.renderer);
      for (window::Painter* p : {&painter, &plain}) p->Clear(Rgba{200, 210, 230, 255});
      if (c.clip) {
        SDL_RenderSetClipRect(kept.renderer, &*c.clip);
        SDL_RenderSetClipRect(whole.renderer, &*c.clip);
      }
      SDL_Texture* drawn = cache.Get(c.name, c.to);
      ASSERT_NE(drawn, nullptr) << c.what;
      painter.Texture(drawn, c.to, c.tint);
      plain.Texture(texture, c.to, c.tint);
      EXPECT_TRUE(kept.Pixels() == whole.Pixels()) << c.what << ", frame " << frame + 1;
      int w = 0, h = 0, ownW = 0, ownH = 0;
      SDL_QueryTexture(drawn, nullptr, nullptr, &w, &h);
      ASSERT_TRUE(cache.Size(c.name, ownW, ownH));
      if (c.keptSmaller) {
        // The kept size drops the fraction: 99.9 gives 99 and 47.3 gives 47.
        EXPECT_TRUE(w == static_cast<int>(c.to.w) && h == static_cast<int>(c.to.h)) << c.what << ": " << w << "x" << h;
      } else {
        EXPECT_TRUE(w == ownW && h == ownH) << c.what << ": " << w << "x" << h;
      }
    }
    EXPECT_TRUE(warnings.empty()) << c.what;
    SDL_DestroyTexture(texture);
  }
}

// A window being resized draws a picture at a new size each frame: only the
// latest sizes are kept, and a size drawn again is not made anew.
TEST(PictureCache, KeepsAFewSizesOfAPictureHoweverManyItIsDrawnAt) {
  Canvas canvas;
  ASSERT_TRUE(canvas.renderer) << SDL_GetError();
  const platform::sdl::SdlPictures pictures(source_tree::AssetsDir());
  window::PictureCache cache(canvas.renderer, pictures, nullptr);
  std::size_t most = 0;
  // Sides run 60, 63 and so on to 249, which makes 64 sizes.
  for (int side = 60; side < 250; side += 3) {
    ASSERT_NE(cache.Get("Profile1", {10, 10, static_cast<float>(side), static_cast<float>(side)}), nullptr);
    // Measured after every Get, so a peak in the middle of the resizing counts too.
    most = std::max(most, cache.bytes());
  }
  // Room for three squares of 250 at four bytes a pixel, 750,000 bytes; keeping all 64 sizes would
  // take about 6.9 million.
  EXPECT_LE(most, std::size_t{3} * 250 * 250 * 4);
  // Neither 100 nor 200 is a side the loop drew, so both are made here.
  SDL_Texture* small = cache.Get("Profile1", {10, 10, 100, 100});
  SDL_Texture* large = cache.Get("Profile1", {10, 10, 200, 200});
  EXPECT_EQ(cache.Get("Profile1", {10, 10, 100, 100}), small) << "a size drawn again is kept";
  EXPECT_EQ(cache.Get("Profile1", {10, 10, 200, 200}), large);
  // Three sizes remain, 448,004 bytes in all; the whole picture is not in this count.
  EXPECT_EQ(cache.bytes(), std::size_t{(100 * 100 + 200 * 200 + 249 * 249) * 4}) << "the last size drawn before them, and them";
}

TEST(PictureCache, AMissingPictureIsSaidOnceAndDrawsNothing) {
  Canvas canvas;
  ASSERT_TRUE(canvas.renderer) << SDL_GetError();
  const platform::sdl::SdlPictures pictures(source_tree::AssetsDir());
  // Drawn at once, or first queued for decoding as a frame queues what it draws.
  for (const bool prefetched : {false, true}) {
    SCOPED_TRACE(prefetched ? "prefetched" : "drawn at once");
    std::vector<std::string> warnings;
    window::PictureCache cache(canvas.renderer, pictures, [&](const std::string& m) { warnings.push_back(m); });
    // A good name is queued among the missing ones, to show that they do not spoil it.
    if (prefetched) cache.Prefetch({"Profile9", "../tick", "tick"});
    for (const char* name : {"Profile9", "../tick"}) {
      // Six calls for each name must still give a single warning.
      for (int i = 0; i < 3; ++i) {
        int w = 1, h = 1;
        EXPECT_FALSE(cache.Size(name, w, h)) << name;
        EXPECT_EQ(cache.Get(name, {0, 0, 40, 40}), nullptr) << name;
      }
    }
    EXPECT_NE(cache.Get("tick", {0, 0, 40, 40}), nullptr);
    cache.Finish();
    // Stops the test here on a wrong count, since the next lines index both warnings, in the order
    // the names were asked for.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("\"Profile9\""), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("\"../tick\""), std::string::npos) << warnings[1];
  }
}

}  // namespace
