// The browser build's answers to the font questions the desktop asks of
// fontconfig: the game's family is the DejaVu Sans that comes with the page,
// and what it lacks is drawn by the fallback faces that come with it too.
#include <ft2build.h>
#include FT_FREETYPE_H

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

// The page's fallback faces, asked through FreeType which characters they have.
struct PageFaces : FaceList {
  FT_Library library = nullptr;
  std::vector<FT_Face> opened;
  ~PageFaces() override {
    for (FT_Face face : opened) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
  bool Has(std::size_t face, char32_t c) const override { return FT_Get_Char_Index(opened[face], c) != 0; }
};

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
  return list;
}

}  // namespace platform::sdl
