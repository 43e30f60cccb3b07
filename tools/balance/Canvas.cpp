/*
 * Draws charts into an 8-bit surface whose pixels are indexes into the palette given to the
 * constructor. Dots and lines are built from Box, while text is rendered by SDL_ttf and blitted on
 * top. The surface and both fonts are acquired together in the constructor and given back together
 * by Release.
 */
#include "tools/balance/Canvas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/sdl/font_lookup.h"
#include "platform/sdl/png.h"

namespace balance {

namespace {

// Point sizes whose capitals stand about 7 and 14 pixels high, as the
// chart's layout expects.
constexpr int kTextSize = 10;
constexpr int kTitleSize = 19;

// Never returns null; the caller must close the font.
TTF_Font* Open(const std::string& file, int size) {
  TTF_Font* font = TTF_OpenFont(file.c_str(), size);
  if (!font) throw std::runtime_error("cannot read the font " + file + ": " + TTF_GetError());
  return font;
}

}  // namespace

Canvas::Canvas(int width, int height, const std::vector<Rgb>& palette, std::uint8_t background)
    : width_(width), height_(height) {
  // Checked first so that further canvases do not initialise SDL_ttf again; Release closes fonts
  // but leaves the library running.
  if (TTF_WasInit() == 0 && TTF_Init() != 0) throw std::runtime_error(std::string("cannot draw text: ") + TTF_GetError());
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 8, SDL_PIXELFORMAT_INDEX8);
  if (!surface_) throw std::runtime_error(std::string("cannot make the chart's picture: ") + SDL_GetError());
  std::vector<SDL_Color> colours;
  for (const Rgb& c : palette) colours.push_back({c.r, c.g, c.b, 255});
  SDL_SetPaletteColors(surface_->format->palette, colours.data(), 0, static_cast<int>(colours.size()));
  SDL_FillRect(surface_, nullptr, background);
  // A constructor that throws gets no destructor call, so what was acquired so far is released
  // here. Members not yet set are still null, which Release skips.
  try {
    const platform::sdl::FontFiles files = platform::sdl::FindFont(platform::sdl::WantedFontFamily());
    regular_ = Open(files.regular, kTextSize);
    bold_ = Open(files.bold, kTitleSize);
  } catch (const std::exception&) {
    Release();
    throw;
  }
}

Canvas::~Canvas() { Release(); }

void Canvas::Release() {
  if (bold_) TTF_CloseFont(bold_);
  if (regular_) TTF_CloseFont(regular_);
  if (surface_) SDL_FreeSurface(surface_);
  bold_ = regular_ = nullptr;
  surface_ = nullptr;
}

// Rows may be padded, so the step between them is pitch, not width: with a pitch of 12, point (3,
// 2) is byte 27. The point is not range-checked.
std::uint8_t Canvas::At(int x, int y) const {
  return static_cast<const std::uint8_t*>(surface_->pixels)[y * surface_->pitch + x];
}

void Canvas::Dot(int x, int y, std::uint8_t colour) { Box(x, y, 1, 1, colour); }

void Canvas::Box(int x, int y, int w, int h, std::uint8_t colour) {
  // SDL clips the rectangle to the picture.
  SDL_Rect r{x, y, w, h};
  SDL_FillRect(surface_, &r, colour);
}

// Bresenham's algorithm, with dy kept negative so that one error term serves every direction. From
// (0,0) to (3,1) it visits (0,0), (1,0), (2,1) and (3,1).
void Canvas::Line(int x0, int y0, int x1, int y1, std::uint8_t colour, int thickness, int dash) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  int step = 0;
  const int half = thickness / 2;
  while (true) {
    // Dashes count steps, not length: with dash 4, steps 0 to 3 are drawn and 4 to 7 skipped.
    if (dash <= 0 || (step / dash) % 2 == 0) Box(x0 - half, y0 - half, thickness, thickness, colour);
    ++step;
    // Tested after drawing, so the end point is included and a line of no length still gives one
    // point.
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

TTF_Font* Canvas::FontFor(int scale) const { return scale > 1 ? bold_ : regular_; }

int Canvas::TextWidth(const std::string& text, int scale) const {
  int w = 0, h = 0;
  if (text.empty() || TTF_SizeUTF8(FontFor(scale), text.c_str(), &w, &h) != 0) return 0;
  return w;
}

void Canvas::Text(int x, int y, const std::string& text, std::uint8_t colour, int scale) {
  if (text.empty()) return;
  // SDL_ttf wants a colour rather than an index; the blit below matches it back to the palette.
  const SDL_Color* c = &surface_->format->palette->colors[colour];
  // Solid text has exactly the palette's colour: no blended edges to match.
  SDL_Surface* glyphs = TTF_RenderUTF8_Solid(FontFor(scale), text.c_str(), *c);
  if (!glyphs) return;
  // The text is placed by the top of its capitals, as the chart's layout has it.
  TTF_Font* font = FontFor(scale);
  int minY = 0, maxY = 0;
  // With an ascent of 12 and an H reaching 7 above the baseline, the glyphs start 5 pixels above
  // y.
  const int capTop = TTF_GlyphMetrics(font, 'H', nullptr, nullptr, &minY, &maxY, nullptr) == 0
                         ? TTF_FontAscent(font) - maxY
                         : 0;
  SDL_Rect at{x, y - capTop, glyphs->w, glyphs->h};
  SDL_BlitSurface(glyphs, nullptr, surface_, &at);
  SDL_FreeSurface(glyphs);
}

std::string Canvas::WritePng(const std::string& path) const {
  return platform::sdl::SavePng(*surface_, path);
}

}  // namespace balance
