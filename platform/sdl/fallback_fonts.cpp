/*
 * Scans the faces in order and keeps the index of the first match in faceOf_, so later requests
 * skip the scan.
 */
#include "platform/sdl/fallback_fonts.h"

namespace platform::sdl {

FallbackFonts::FallbackFonts(std::string family) : family_(std::move(family)) {}
FallbackFonts::~FallbackFonts() = default;

std::optional<FontFace> FallbackFonts::FaceFor(char32_t c) {
  if (!list_) list_ = LoadFaceList(family_);
  auto it = faceOf_.find(c);
  if (it == faceOf_.end()) {
    // Stays -1 when no face matches, and is kept too, so misses are not scanned again.
    int face = -1;
    for (std::size_t i = 0; list_ && i < list_->faces.size(); ++i) {
      if (list_->Has(i, c)) {
        face = static_cast<int>(i);
        break;
      }
    }
    it = faceOf_.emplace(c, face).first;
  }
  if (it->second < 0) return std::nullopt;
  return list_->faces[static_cast<std::size_t>(it->second)];
}

}  // namespace platform::sdl
