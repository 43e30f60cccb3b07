// The chart a designer reads: written as a PNG that reads back at its size,
// with the curve and the death marks in their own colours.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/Content.h"
#include "platform/sdl/png.h"
#include "tools/balance/Chart.h"
#include "tools/balance/Simulation.h"
#include "tools/source_tree.h"

namespace {

TEST(CashChart, ARecklessYearIsDrawnWithItsCurveAndDeaths) {
  const core::Content content = core::Content::Load(source_tree::ContentDir());
  balance::RunOptions options;
  // This strategy is picked because the chart needs at least one death to draw a mark for; the
  // assertion below confirms the run supplied it.
  options.strategy = "reckless";
  options.days = 365;
  const balance::RunResult run = balance::Simulate(content, options);
  ASSERT_FALSE(run.log->deaths().empty()) << "the reckless player dies within a year";

  const std::string path = (std::filesystem::temp_directory_path() / "lifesim-chart-test.png").string();
  balance::CashChart chart({&run});
  // Write reports failure as a message, so an empty string means the file was written.
  ASSERT_EQ(chart.Write(path), "");

  std::string error;
  SDL_Surface* read = platform::sdl::LoadPng(path, error);
  ASSERT_NE(read, nullptr) << error;
  // Converting to RGB24 fixes the layout at three bytes per pixel, red first, whatever format the
  // loader returned.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(read);
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(rgb->w, balance::CashChart::kWidth);
  EXPECT_EQ(rgb->h, balance::CashChart::kHeight);
  std::set<std::uint32_t> colours;
  for (int y = 0; y < rgb->h; ++y) {
    // Rows are stepped by pitch, because SDL may pad each one beyond three bytes per pixel.
    const auto* row = static_cast<const std::uint8_t*>(rgb->pixels) + y * rgb->pitch;
    // Packs a pixel into one number, so red 255, green 128, blue 0 becomes 0xff8000. The palette
    // colours below are packed the same way.
    for (int x = 0; x < rgb->w; ++x) colours.insert(row[3 * x] << 16 | row[3 * x + 1] << 8 | row[3 * x + 2]);
  }
  SDL_FreeSurface(rgb);
  std::filesystem::remove(path);
  const auto& palette = balance::CashChart::Palette();
  // Each colour must occur exactly in at least one pixel; a blended shade would not count.
  for (int index : {balance::CashChart::kInk, balance::CashChart::kDeath, balance::CashChart::kFirstCurve}) {
    const balance::Rgb c = palette[static_cast<std::size_t>(index)];
    EXPECT_TRUE(colours.count(static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b))) << "colour " << index;
  }
}

}  // namespace
