// The pictures and the click the build generates: every portrait clearly
// its own, and a short click that is not silence.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/sdl/png.h"
#include "platform/sdl/sdl_pictures.h"
#include "tools/source_tree.h"

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// A picture that cannot be loaded gives an empty pointer and the reason in `error` is dropped, so
// callers must test the result before they use it.
SurfacePtr Load(const std::string& name) {
  const platform::sdl::SdlPictures pictures(source_tree::AssetsDir());
  std::string error;
  return SurfacePtr(platform::sdl::LoadPng(pictures.PathOf(name), error), SDL_FreeSurface);
}

// The mean difference of two pictures of one size, 0..255.
double Difference(const SDL_Surface& a, const SDL_Surface& b) {
  // Both loops run over the size of `a`, so `b` must be at least as large. All four bytes of a
  // pixel count: two pictures 40 apart in three channels and equal in the fourth give 120 / 4 =
  // 30.
  double sum = 0;
  for (int y = 0; y < a.h; ++y) {
    const auto* pa = static_cast<const Uint8*>(a.pixels) + y * a.pitch;
    const auto* pb = static_cast<const Uint8*>(b.pixels) + y * b.pitch;
    for (int x = 0; x < a.w * 4; ++x) sum += std::abs(pa[x] - pb[x]);
  }
  return sum / (a.w * a.h * 4.0);
}

TEST(Assets, EveryPortraitIsClearlyItsOwn) {
  std::vector<SurfacePtr> portraits;
  for (int n = 1; n <= 8; ++n) {
    portraits.push_back(Load("Profile" + std::to_string(n)));
    // Stops before a null picture is dereferenced below.
    ASSERT_TRUE(portraits.back()) << "Profile" << n;
    EXPECT_EQ(portraits.back()->w, portraits.front()->w);
    EXPECT_EQ(portraits.back()->h, portraits.front()->h);
  }
  for (int i = 0; i < 8; ++i) {
    for (int j = i + 1; j < 8; ++j) {
      EXPECT_GT(Difference(*portraits[i], *portraits[j]), 20.0) << "Profile" << i + 1 << " and Profile" << j + 1;
    }
  }
}

TEST(Assets, TheTickAndCrossDifferAndTheIconsAreDrawn) {
  auto tick = Load("tick"), cross = Load("cross");
  ASSERT_TRUE(tick && cross);
  EXPECT_GT(Difference(*tick, *cross), 20.0);
  for (const char* name : {"iconMain", "iconJobs", "iconEducation", "iconItems", "iconSettings", "soundOn", "soundOff"}) {
    auto icon = Load(name);
    ASSERT_TRUE(icon) << name;
    int opaque = 0;
    // Adds 1 for each pixel whose fourth byte, taken as its opacity, is above 128. The index
    // treats the pixels as one run, so it relies on rows without padding.
    for (int i = 0; i < icon->w * icon->h; ++i) opaque += static_cast<const Uint8*>(icon->pixels)[i * 4 + 3] > 128;
    EXPECT_GT(opaque, icon->w * icon->h / 10) << name << " is nearly empty";
  }
}

TEST(Assets, TheClickIsShortAndAudible) {
  const std::string file = source_tree::AssetsDir() + "/click.wav";
  SDL_AudioSpec wav;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  ASSERT_NE(SDL_LoadWAV(file.c_str(), &wav, &buffer, &length), nullptr) << SDL_GetError();
  EXPECT_EQ(wav.format, AUDIO_S16LSB);
  // Two bytes a sample: 8820 bytes of mono at 44100 Hz are 0.1 seconds.
  const double seconds = static_cast<double>(length) / (wav.freq * wav.channels * 2);
  EXPECT_GT(seconds, 0.01);
  EXPECT_LT(seconds, 0.3);
  int loudest = 0;
  for (Uint32 i = 0; i + 1 < length; i += 2) {
    // Low byte first; the cast brings back the sign, so bytes 0x00 0x80 become -32768, whose
    // absolute value still fits an int.
    const int sample = static_cast<Sint16>(buffer[i] | (buffer[i + 1] << 8));
    loudest = std::max(loudest, std::abs(sample));
  }
  EXPECT_GT(loudest, 5000);
  SDL_FreeWAV(buffer);
}

}  // namespace
