// The browser build's answers to the font questions the desktop asks of
// fontconfig: the game's family is the DejaVu Sans that comes with the page,
// and what it lacks is drawn by the fallback faces that come with it too;
// what none of those has (Chinese, Japanese, emoji: fonts far larger than
// the whole game) is drawn by the browser with its own fonts, on a canvas
// of the page, and handed to the game as pixels.
#include <SDL.h>
#include <emscripten.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <fstream>
#include <vector>

#include "platform/sdl/fallback_fonts.h"
#include "platform/sdl/font_lookup.h"
#include "platform/web/web_fonts.h"

namespace platform::sdl {

namespace {

std::string InFontDir(const char* name) { return std::string(web::kFontDir) + "/" + name; }

bool Readable(const std::string& file) { return std::ifstream(file).good(); }

// Every other script the page has a face for, tried in this order.
const char* const kFallbackFiles[] = {"DejaVuSans-Other.ttf"};

}  // namespace

std::string WantedFontFamily() { return kDefaultFontFamily; }

FontFiles LookUpFont(const std::string& family) {
  if (family != kDefaultFontFamily) {
    throw FontError("the font \"" + family + "\" does not come with the browser build, only \"" +
                    kDefaultFontFamily + "\"");
  }
  FontFiles files{family, InFontDir("DejaVuSans.ttf"), InFontDir("DejaVuSans-Bold.ttf")};
  if (!Readable(files.regular)) throw FontError("the page's font file " + files.regular + " is missing");
  if (!Readable(files.bold)) files.bold = files.regular;
  return files;
}

FontFiles FindFont(const std::string& family) { return LookUpFont(family); }

// The page's files never move, so looking again finds the same ones.
FontFiles FindFontAgain(const std::string& family) { return LookUpFont(family); }

// Nothing is remembered between starts: the files are always where the page put them.
std::string FontCacheFile() { return {}; }
std::optional<FontFiles> RememberedFont(const std::string&, const std::string&) { return std::nullopt; }
void RememberFont(const std::string&, const FontFiles&) {}

namespace {

// The page's fallback faces, asked through FreeType which characters they
// have, and after them the browser's own fonts, which are asked for the rest.
struct PageFaces : FaceList {
  FT_Library library = nullptr;
  std::vector<FT_Face> opened;
  ~PageFaces() override {
    for (FT_Face face : opened) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
  bool Has(std::size_t face, char32_t c) const override {
    return face < opened.size() ? FT_Get_Char_Index(opened[face], c) != 0 : c >= 0x20;
  }
};

// One canvas of the page's, never shown, measures and draws the text.
EM_JS(int, lifesim_measure_text, (const char* text, int size, int bold), {
  var canvas = Module.lifesimTextCanvas || (Module.lifesimTextCanvas = document.createElement("canvas"));
  var ctx = canvas.getContext("2d", { willReadFrequently: true });
  ctx.font = (bold ? "bold " : "") + size + "px sans-serif";
  return Math.ceil(ctx.measureText(UTF8ToString(text)).width);
});

// Draws white text at (0, ascent) into width x height RGBA pixels at `out`.
// The page keeps the last texts drawn and how many of their pixels are ink,
// for the browser test to ask.
EM_JS(void, lifesim_draw_text, (const char* text, int size, int bold, int rtl, int width, int height, int ascent,
                                unsigned char* out), {
  var canvas = Module.lifesimTextCanvas || (Module.lifesimTextCanvas = document.createElement("canvas"));
  if (canvas.width < width) canvas.width = width;
  if (canvas.height < height) canvas.height = height;
  var ctx = canvas.getContext("2d", { willReadFrequently: true });
  ctx.clearRect(0, 0, width, height);
  ctx.font = (bold ? "bold " : "") + size + "px sans-serif";
  ctx.fillStyle = "#ffffff";
  ctx.textAlign = "left";
  ctx.textBaseline = "alphabetic";
  ctx.direction = rtl ? "rtl" : "ltr";
  var s = UTF8ToString(text);
  ctx.fillText(s, 0, ascent);
  var pixels = ctx.getImageData(0, 0, width, height).data;
  HEAPU8.set(pixels, out);
  var ink = 0;
  for (var i = 3; i < pixels.length; i += 4) if (pixels[i] > 96) ++ink;
  var drawn = Module.lifesimOwnFontTexts || (Module.lifesimOwnFontTexts = []);
  drawn.push({ text: s, ink: ink });
  if (drawn.length > 32) drawn.shift();
});

}  // namespace

std::unique_ptr<FaceList> LoadFaceList(const std::string&) {
  auto list = std::make_unique<PageFaces>();
  if (FT_Init_FreeType(&list->library) != 0) return list;
  for (const char* name : kFallbackFiles) {
    const std::string file = InFontDir(name);
    FT_Face face = nullptr;
    if (FT_New_Face(list->library, file.c_str(), 0, &face) != 0) continue;
    list->opened.push_back(face);
    list->faces.push_back({file, 0});
  }
  list->faces.push_back({"", 0});  // the browser's own fonts
  return list;
}

int MeasureWithOwnFonts(std::string_view utf8, int pixelSize, bool bold) {
  return lifesim_measure_text(std::string(utf8).c_str(), pixelSize, bold ? 1 : 0);
}

SDL_Surface* DrawWithOwnFonts(std::string_view utf8, int pixelSize, bool bold, bool rightToLeft, int height,
                              int ascent) {
  const std::string text(utf8);
  const int width = lifesim_measure_text(text.c_str(), pixelSize, bold ? 1 : 0);
  // A line wider than any screen is not drawn, rather than asked of the canvas.
  if (width <= 0 || height <= 0 || width > 16384 || height > 4096) return nullptr;
  std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  lifesim_draw_text(text.c_str(), pixelSize, bold ? 1 : 0, rightToLeft ? 1 : 0, width, height, ascent, rgba.data());
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    std::memcpy(static_cast<unsigned char*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch,
                rgba.data() + static_cast<std::size_t>(y) * row, row);
  }
  return surface;
}

}  // namespace platform::sdl
