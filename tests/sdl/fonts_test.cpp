// One face per weight, set to each size in turn, draws exactly what a face
// opened at that size draws, whatever sizes were asked for before and
// whether or not the faces were warmed before the first frame.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/window/Fonts.h"
#include "platform/sdl/font_lookup.h"

namespace {

using window::Fonts;
using window::Weight;

// The pixels of a line drawn white, as the renderer draws every line.
std::string Pixels(TTF_Font* font, const char* text) {
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
  if (!s) return {};
  std::string bytes = std::to_string(s->w) + "x" + std::to_string(s->h) + ":";
  for (int y = 0; y < s->h; ++y) bytes.append(static_cast<const char*>(s->pixels) + y * s->pitch, s->w * 4);
  SDL_FreeSurface(s);
  return bytes;
}

TEST(Fonts, OneFaceSetToEachSizeDrawsAsAFaceOpenedAtThatSizeWarmedOrNot) {
  for (const bool warmed : {false, true}) {
    Fonts fonts;
    if (warmed) {
      fonts.Warm(Weight::Bold);
      fonts.Warm(Weight::Regular);
    }
    const char* text = "Office Job 1: pays 120, costs 10 health";
    // Sizes in an order that moves up and down, as a frame asks for them.
    const int sizes[] = {21, 9, 33, 16, 21, 13, 9};
    for (const Weight weight : {Weight::Regular, Weight::Bold}) {
      const std::string& file = weight == Weight::Bold ? fonts.files().bold : fonts.files().regular;
      for (const int size : sizes) {
        TTF_Font* own = TTF_OpenFont(file.c_str(), size);
        ASSERT_NE(own, nullptr);
        TTF_SetFontHinting(own, TTF_HINTING_LIGHT);
        const std::string expected = Pixels(own, text);
        const int expectedSkip = TTF_FontLineSkip(own);
        TTF_CloseFont(own);
        TTF_Font* shared = fonts.Get(size, weight);
        ASSERT_NE(shared, nullptr);
        EXPECT_EQ(TTF_FontLineSkip(shared), expectedSkip) << size;
        EXPECT_TRUE(Pixels(shared, text) == expected)
            << "size " << size << (weight == Weight::Bold ? " bold" : "") << (warmed ? ", warmed" : "");
      }
    }
  }
}

TEST(Fonts, SizesOutsideTheRangeAreLimited) {
  Fonts fonts;
  EXPECT_NE(fonts.Get(0, Weight::Regular), nullptr);
  EXPECT_EQ(TTF_FontHeight(fonts.Get(-5, Weight::Regular)), TTF_FontHeight(fonts.Get(1, Weight::Regular)));
  EXPECT_EQ(TTF_FontHeight(fonts.Get(100000, Weight::Bold)), TTF_FontHeight(fonts.Get(512, Weight::Bold)));
}

// A font file remembered from an earlier start that no longer opens as a
// font (replaced since, or a cache written by hand) is forgotten: fontconfig
// is asked again and the cache rewritten, and the game starts.
TEST(Fonts, ARememberedFileThatIsNoFontIsForgotten) {
  char pattern[] = "/tmp/lifesim-font-forget-XXXXXX";
  const std::string dir = ::mkdtemp(pattern);
  const char* saved = std::getenv("XDG_CACHE_HOME");
  const std::string keep = saved ? saved : "";
  setenv("XDG_CACHE_HOME", dir.c_str(), 1);
  // Spelled as no other test spells it, so that this run has no answer for it yet.
  const std::string family = "DEJAVU SANS";
  const std::string notAFont = dir + "/not-a-font.ttf", cache = platform::sdl::FontCacheFile();
  std::ofstream(notAFont) << "root:x:0:0:root:/root:/bin/sh\n";
  std::filesystem::create_directories(dir + "/lifesim");
  std::ofstream(cache) << "lifesim font 1\n" << family << "\n" << notAFont << "\n" << notAFont << "\n";
  try {
    Fonts fonts(family);
    EXPECT_NE(fonts.Get(16, Weight::Regular), nullptr);
    EXPECT_NE(fonts.Get(16, Weight::Bold), nullptr);
    const auto remembered = platform::sdl::RememberedFont(cache, family);
    ASSERT_TRUE(remembered);
    EXPECT_EQ(remembered->regular, platform::sdl::LookUpFont(family).regular) << "the cache was written anew";
  } catch (const platform::sdl::FontError& e) {
    ADD_FAILURE() << e.what();
  }
  if (saved) {
    setenv("XDG_CACHE_HOME", keep.c_str(), 1);
  } else {
    unsetenv("XDG_CACHE_HOME");
  }
  std::filesystem::remove_all(dir);
}


// An environment variable set for one test and put back after it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A first start (nothing remembered) takes DejaVu Sans from where its
// package installs it, without asking fontconfig, and remembers nothing; a
// file there that is no font is passed over: fontconfig is asked, its
// answer remembered, and the game starts.
TEST(Fonts, AFirstStartTakesTheInstalledFileAndOneThatIsNoFontIsPassedOver) {
  char pattern[] = "/tmp/lifesim-font-installed-XXXXXX";
  const std::string dir = ::mkdtemp(pattern);
  const std::string folder = dir + "/share/fonts/truetype/dejavu/";
  std::filesystem::create_directories(folder);
  for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
    std::ofstream(folder + face) << "root:x:0:0:root:/root:/bin/sh\n";
  }
  const ScopedEnv data("XDG_DATA_DIRS", dir + "/share"), cacheHome("XDG_CACHE_HOME", dir + "/cache");
  const std::string cache = dir + "/cache/lifesim/font";
  // Spelled as no other test spells it, so that this run has no answer for it yet.
  const std::string found = "Dejavu Sans", opened = "DejaVu sans";
  try {
    const auto files = platform::sdl::FindFont(found);
    EXPECT_EQ(files.regular, folder + "DejaVuSans.ttf");
    EXPECT_EQ(files.bold, folder + "DejaVuSans-Bold.ttf");
    EXPECT_FALSE(std::filesystem::exists(cache)) << "fontconfig was asked";
    Fonts fonts(opened);
    EXPECT_NE(fonts.Get(16, Weight::Regular), nullptr);
    EXPECT_NE(fonts.Get(16, Weight::Bold), nullptr);
    const std::string system = platform::sdl::LookUpFont(opened).regular;
    EXPECT_EQ(fonts.files().regular, system);
    const auto remembered = platform::sdl::RememberedFont(cache, opened);
    ASSERT_TRUE(remembered);
    EXPECT_EQ(remembered->regular, system);
  } catch (const platform::sdl::FontError& e) {
    ADD_FAILURE() << e.what();
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
