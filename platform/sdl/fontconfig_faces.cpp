// The desktop's fallback faces: fontconfig's sorted list for the game's
// family, with the character set of each face.
#include <fontconfig/fontconfig.h>

#include <vector>

#include "platform/sdl/fallback_fonts.h"

namespace platform::sdl {

namespace {

struct FontconfigFaces : FaceList {
  FcFontSet* set = nullptr;
  std::vector<FcCharSet*> charsets;  // owned by the set
  ~FontconfigFaces() override {
    if (set) FcFontSetDestroy(set);
  }
  bool Has(std::size_t face, char32_t c) const override { return FcCharSetHasChar(charsets[face], c); }
};

}  // namespace

std::unique_ptr<FaceList> LoadFaceList(const std::string& family) {
  auto list = std::make_unique<FontconfigFaces>();
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return list;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // Trimmed: a font that adds no character to the ones before it is left out.
  list->set = FcFontSort(config, pattern, FcTrue, nullptr, &result);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  if (!list->set) return list;
  for (int i = 0; i < list->set->nfont; ++i) {
    FcPattern* font = list->set->fonts[i];
    FcChar8* file = nullptr;
    FcCharSet* charset = nullptr;
    FcBool scalable = FcFalse, color = FcFalse;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) continue;
    FcPatternGetBool(font, FC_SCALABLE, 0, &scalable);
    FcPatternGetBool(font, FC_COLOR, 0, &color);
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    // Text is drawn white and tinted, so only outline fonts serve: a bitmap
    // or colour font would be drawn at its own size or as a blot.
    if (!scalable || color) continue;
    list->faces.push_back({reinterpret_cast<const char*>(file), index});
    list->charsets.push_back(charset);
  }
  return list;
}

// Every face fontconfig gives is a file SDL_ttf opens.
int MeasureWithOwnFonts(std::string_view, int, bool) { return -1; }
SDL_Surface* DrawWithOwnFonts(std::string_view, int, bool, bool, int, int) { return nullptr; }

}  // namespace platform::sdl
