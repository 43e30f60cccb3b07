// Drawing the tree: screenshots of the window's size, any output size,
// bars that clamp their fill, pictures that may be missing, and lines of
// text kept as their inked rows.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "platform/sdl/png.h"
#include "app/window/Fonts.h"
#include "app/window/Offscreen.h"
#include "app/window/Renderer.h"
#include "app/window/Screenshot.h"
#include "app/window/Window.h"
#include "canvas.h"
#include "small_scene.h"
#include "tools/source_tree.h"

namespace {

namespace fs = std::filesystem;

// Reads four bytes at the pixel, so the surface must be 32-bit and x and y must lie inside it;
// nothing here checks either. Rows are stepped by pitch, which counts bytes and may be more than
// the width times 4. SDL_GetRGBA then undoes the format's channel order, so callers can compare
// colours whatever the layout.
SDL_Color PixelAt(const SDL_Surface& s, int x, int y) {
  Uint32 value = 0;
  std::memcpy(&value, static_cast<const Uint8*>(s.pixels) + y * s.pitch + x * 4, 4);
  SDL_Color c{};
  SDL_GetRGBA(value, s.format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

// Alpha is left out, so an expected colour matches whatever alpha the frame happens to hold.
bool Same(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The pixels of a rectangle of a surface, to compare two drawings.
std::vector<Uint32> Pixels(const SDL_Surface& s, int x0, int y0, int w, int h) {
  // Values are kept raw, row by row, so two results compare only between surfaces of one format.
  // The result is a copy and stays good when the same surface is drawn over again.
  std::vector<Uint32> out;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      Uint32 v = 0;
      std::memcpy(&v, static_cast<const Uint8*>(s.pixels) + y * s.pitch + x * 4, 4);
      out.push_back(v);
    }
  }
  return out;
}

// The folder is named by process id, so test programs running side by side do not share one. It is
// made before each test and removed after it, files included, so no test sees another's files.
class TempDir : public ::testing::Test {
 protected:
  TempDir() : dir(fs::temp_directory_path() / ("lifesim_sdl_" + std::to_string(::getpid()))) {
    fs::create_directories(dir);
  }
  ~TempDir() override { fs::remove_all(dir); }
  fs::path dir;
};

using Screenshot = TempDir;

TEST_F(Screenshot, IsAPngOfTheDefaultWindowSize) {
  sdltest::SmallScene scene;
  const fs::path file = dir / "main.png";
  // An empty string means success; otherwise the string is the error text.
  ASSERT_EQ(window::SaveScreenshot(scene.ui, file.string(), source_tree::AssetsDir(), "mainPanel"), "");
  std::string error;
  SDL_Surface* png = platform::sdl::LoadPng(file.string(), error);
  ASSERT_NE(png, nullptr) << error;
  EXPECT_EQ(png->w, window::kDefaultWindowWidth);
  EXPECT_EQ(png->h, window::kDefaultWindowHeight);
  // 360/640 is 0.5625, which a float holds exactly, so an exact comparison is sound here.
  EXPECT_EQ(static_cast<float>(png->w) / static_cast<float>(png->h), 360.0f / 640.0f);
  SDL_FreeSurface(png);
}

TEST_F(Screenshot, IntoAPlaceThatCannotBeWrittenIsAnErrorNamingTheFile) {
  sdltest::SmallScene scene;
  // The folder in between is never made, so the write fails whatever rights the user running the
  // test has.
  const std::string file = (dir / "no-such-folder" / "main.png").string();
  const std::string error = window::SaveScreenshot(scene.ui, file, source_tree::AssetsDir());
  EXPECT_NE(error.find(file), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(Screenshot, IsTheSameFromRunToRun) {
  sdltest::SmallScene scene;
  scene.info->Show();
  scene.infoText->SetText("Not enough cash");
  ASSERT_EQ(window::SaveScreenshot(scene.ui, (dir / "a.png").string(), source_tree::AssetsDir()), "");
  ASSERT_EQ(window::SaveScreenshot(scene.ui, (dir / "b.png").string(), source_tree::AssetsDir()), "");
  // The sizes must be compared first: std::equal below is given no end for the second file, so it
  // would not notice extra bytes there.
  EXPECT_EQ(fs::file_size(dir / "a.png"), fs::file_size(dir / "b.png"));
  std::ifstream a(dir / "a.png", std::ios::binary), b(dir / "b.png", std::ios::binary);
  EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(a), {}, std::istreambuf_iterator<char>(b)));
}

TEST(Rendering, AnyOutputSizeDrawsWithoutFault) {
  sdltest::SmallScene scene;
  scene.info->Show();
  scene.infoText->SetText("A message long enough to be wrapped over several lines of the box");
  // An endless fill must still end in a drawable bar at each size below.
  scene.bar->SetFill(std::numeric_limits<float>::infinity());
  // Single-pixel sides and shapes far wider or taller than the screen's own, where rounding could
  // leave a rectangle with no width or height.
  for (auto [w, h] : {std::pair{1, 1}, {1, 500}, {500, 1}, {2, 3}, {37, 41}, {360, 640}, {1920, 400}, {300, 2000}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    window::Offscreen offscreen(w, h, source_tree::AssetsDir());
    const SDL_Surface& frame = offscreen.Draw(scene.ui);
    EXPECT_EQ(frame.w, w);
    EXPECT_EQ(frame.h, h);
  }
}

TEST(Rendering, BarsBesideAScreenOfAnotherShapeStayEmpty) {
  sdltest::SmallScene scene;
  window::Offscreen offscreen(1000, 640, source_tree::AssetsDir());  // the screen is 360 wide, from x 320
  const SDL_Surface& frame = offscreen.Draw(scene.ui);
  const SDL_Color letterbox{window::palette::kLetterbox.r, window::palette::kLetterbox.g, window::palette::kLetterbox.b,
                            255};
  // At a height of 640 the scale is 1 and the screen covers x 320 to 679, so 10 and 990 fall in
  // the left and right bars and 500 falls on the screen.
  EXPECT_TRUE(Same(PixelAt(frame, 10, 320), letterbox));
  EXPECT_TRUE(Same(PixelAt(frame, 990, 600), letterbox));
  EXPECT_FALSE(Same(PixelAt(frame, 500, 320), letterbox));
}

TEST(Rendering, ABarShowsItsFillLimitedToZeroToOne) {
  sdltest::SmallScene scene;
  window::Offscreen offscreen(360, 640, source_tree::AssetsDir());
  // Draws the whole scene anew for each fill and copies out the bar's area, x 16 to 215 and y 200
  // to 215.
  auto barPixels = [&](float fill) {
    scene.bar->SetFill(fill);
    return Pixels(offscreen.Draw(scene.ui), 16, 200, 200, 16);
  };
  const auto full = barPixels(1.0f), empty = barPixels(0.0f), half = barPixels(0.5f);
  // These three must differ first, or the clamping checks below would pass for a bar that ignores
  // its fill.
  EXPECT_NE(full, empty);
  EXPECT_NE(half, full);
  EXPECT_NE(half, empty);
  EXPECT_EQ(barPixels(2.5f), full);
  EXPECT_EQ(barPixels(-0.7f), empty);
  // NaN fails every ordered comparison, so a plain clamp can let it through; it has to count as
  // empty.
  EXPECT_EQ(barPixels(std::numeric_limits<float>::quiet_NaN()), empty);
  // Hunger 100 of 150 fills two thirds, not none (no integer division here either).
  const SDL_Surface& twoThirds = offscreen.Draw((scene.bar->SetFill(100.0f / 150.0f), scene.ui));
  // Two thirds of 200 pixels is about 133, so offset 120 lies in the fill and offset 150 beyond
  // it. With a fill of 0 both would show the track.
  const SDL_Color filled = PixelAt(twoThirds, 16 + 120, 208), track = PixelAt(twoThirds, 16 + 150, 208);
  EXPECT_FALSE(Same(filled, track));
}

TEST(Rendering, AMissingPictureIsSaidOnceAndDrawsNothing) {
  sdltest::SmallScene scene;
  std::vector<std::string> warnings;
  window::Offscreen offscreen(360, 640, source_tree::AssetsDir(),
                              [&](const std::string& m) { warnings.push_back(m); });
  // Taken while both tabs still have their pictures, as the strip to compare with at the end.
  const auto before = Pixels(offscreen.Draw(scene.ui), 0, 576, 360, 64);
  scene.tabMain->SetPicture("NoSuchPicture");
  // A name that climbs out of the pictures' folder is reported like a missing one.
  scene.tabJobs->SetPicture("../../etc/passwd");
  offscreen.Draw(scene.ui);
  offscreen.Draw(scene.ui);
  // Two bad names drawn twice: a warning at each draw would make four.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("NoSuchPicture"), std::string::npos);
  EXPECT_NE(warnings[1].find("../../etc/passwd"), std::string::npos);
  // The tab icons are gone; the rest of the bar is drawn as before.
  EXPECT_NE(Pixels(offscreen.Draw(scene.ui), 0, 576, 360, 64), before);
}

TEST(Rendering, TheCurrentScreensTabIsHighlighted) {
  sdltest::SmallScene scene;
  window::Offscreen offscreen(360, 640, source_tree::AssetsDir());
  window::FrameState main, jobs;
  main.currentPanel = "mainPanel";
  jobs.currentPanel = "jobsPanel";
  const auto mainTab = [&](const window::FrameState& s) { return Pixels(offscreen.Draw(scene.ui, s), 0, 576, 180, 64); };
  const auto jobsTab = [&](const window::FrameState& s) {
    return Pixels(offscreen.Draw(scene.ui, s), 180, 576, 180, 64);
  };
  EXPECT_NE(mainTab(main), mainTab(jobs));
  EXPECT_NE(jobsTab(main), jobsTab(jobs));
  // A tab that is not current looks the same whether another tab is current or the state is a
  // default one.
  EXPECT_EQ(mainTab(jobs), mainTab(window::FrameState{}));
}


// A line of text is kept as its inked rows only: the rows found, and the
// line copied from them drawing what the whole line draws.
TEST(TextLines, TheInkedRowsRunFromTheFirstRowWithInkToTheLast) {
  struct Case {
    const char* what;
    std::vector<int> inkedRows;  // rows with one pixel of ink, at the row's last column
    int first, count;
  };
  // Blank rows between inked ones count: ink on rows 3 and 5 gives first 3 and count 5 - 3 + 1 =
  // 3. With no ink both are 0.
  const Case cases[] = {
      {"ink in the middle", {3, 5}, 3, 3},
      {"ink on the first and last rows", {0, 7}, 0, 8},
      {"one row", {6}, 6, 1},
      {"no ink", {}, 0, 0},
  };
  for (const Case& c : cases) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    // White but fully transparent, so only alpha can tell ink from blank.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 0));
    for (const int y : c.inkedRows) {
      const SDL_Rect px{4, y, 1, 1};
      // Alpha 1 is the faintest ink there is, and the last column catches a scan that stops short.
      // SDL_FillRect stores the value without blending.
      SDL_FillRect(s, &px, SDL_MapRGBA(s->format, 255, 255, 255, 1));
    }
    const window::InkedRows rows = window::InkedRowsOf(*s);
    EXPECT_EQ(rows.first, c.first) << c.what;
    EXPECT_EQ(rows.count, c.count) << c.what;
    SDL_FreeSurface(s);
  }
  // Without an alpha channel every row counts.
  SDL_Surface* opaque = SDL_CreateRGBSurfaceWithFormat(0, 5, 8, 32, SDL_PIXELFORMAT_RGB888);
  ASSERT_NE(opaque, nullptr);
  EXPECT_EQ(window::InkedRowsOf(*opaque).count, 8);
  SDL_FreeSurface(opaque);
}

TEST(TextLines, ALineKeptAsItsInkedRowsDrawsTheWholeLinesPixels) {
  window::Fonts fonts;
  // Differing blank margins: "acne" has neither tall nor hanging letters, "Ågy" has both, and the
  // spaces have no ink.
  for (const char* text : {"Office Job 1: pays 120", "acne", "Ågy", "  "}) {
    SDL_Surface* line = fonts.Render(20, window::Weight::Regular, text);
    ASSERT_NE(line, nullptr) << text;
    testing_sdl::SoftwareCanvas whole(120, 40), inked(120, 40);
    for (auto* canvas : {&whole, &inked}) {
      SDL_SetRenderDrawColor(canvas->renderer, 40, 90, 160, 255);
      SDL_RenderClear(canvas->renderer);
    }
    // A texture belongs to the renderer that made it, so each canvas needs its own.
    SDL_Texture* all = SDL_CreateTextureFromSurface(whole.renderer, line);
    ASSERT_NE(all, nullptr);
    SDL_SetTextureBlendMode(all, SDL_BLENDMODE_BLEND);
    const window::InkedLine kept = window::MakeInkedLine(inked.renderer, *line);
    EXPECT_LE(kept.h, line->h) << text;
    EXPECT_EQ(kept.texture == nullptr, kept.h == 0) << text;
    // Tinted and see-through, as the renderer draws texts.
    for (SDL_Texture* t : {all, kept.texture}) {
      if (!t) continue;
      SDL_SetTextureColorMod(t, 250, 200, 20);
      SDL_SetTextureAlphaMod(t, 200);
    }
    // Placed off the origin, so a kept line that ignored its position would show.
    const SDL_FRect at{3, 5, static_cast<float>(line->w), static_cast<float>(line->h)};
    SDL_RenderCopyF(whole.renderer, all, nullptr, &at);
    if (kept.texture) {
      // The blank rows above the ink were dropped, so the copy moves down by their number: with
      // top 6 it starts at y 11.
      const SDL_FRect rows{at.x, at.y + static_cast<float>(kept.top), static_cast<float>(kept.w),
                           static_cast<float>(kept.h)};
      SDL_RenderCopyF(inked.renderer, kept.texture, nullptr, &rows);
    }
    // Dropped rows are transparent and blend to nothing, so both canvases must match exactly; for
    // the spaces, both keep just the background.
    EXPECT_EQ(whole.Pixels(), inked.Pixels()) << text;
    // Textures go before the canvases leave scope, as a texture must not be destroyed after its
    // renderer.
    SDL_DestroyTexture(all);
    if (kept.texture) SDL_DestroyTexture(kept.texture);
    SDL_FreeSurface(line);
  }
}

}  // namespace
