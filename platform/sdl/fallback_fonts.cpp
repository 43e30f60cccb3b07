#include "platform/sdl/fallback_fonts.h"

#include <fontconfig/fontconfig.h>

#include <vector>

namespace platform::sdl {

// The sorted list, with the character set of each face.
struct FallbackFonts::List {
  FcFontSet* set = nullptr;
  std::vector<FontFace> faces;
  std::vector<FcCharSet*> charsets;  // owned by the set
  ~List() {
    if (set) FcFontSetDestroy(set);
  }
};

FallbackFonts::FallbackFonts(std::string family) : family_(std::move(family)) {}
FallbackFonts::~FallbackFonts() = default;

std::optional<FontFace> FallbackFonts::FaceFor(char32_t c) {
  if (!list_) list_ = Load(family_);
  auto it = faceOf_.find(c);
  if (it == faceOf_.end()) {
    int face = -1;
    for (std::size_t i = 0; i < list_->charsets.size(); ++i) {
      if (FcCharSetHasChar(list_->charsets[i], c)) {
        face = static_cast<int>(i);
        break;
      }
    }
    it = faceOf_.emplace(c, face).first;
  }
  if (it->second < 0) return std::nullopt;
  return list_->faces[static_cast<std::size_t>(it->second)];
}

std::unique_ptr<FallbackFonts::List> FallbackFonts::Load(const std::string& family) {
  auto list = std::make_unique<FallbackFonts::List>();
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

}  // namespace platform::sdl
