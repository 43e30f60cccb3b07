#pragma once
// The fonts that draw what the game's font cannot: a list of faces, tried
// in order, asked which of them first has a character. Which faces the list
// holds is each build's own: fontconfig's sorted list for the game's family
// on the desktop (fontconfig_faces.cpp), the faces that come with the page
// in a browser (platform/web/web_fonts.cpp).
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <string_view>
#include <vector>

struct SDL_Surface;

namespace platform::sdl {

struct FontFace {
  std::string file;  // empty for the browser's own fonts, which have no file the game opens
  int index = 0;     // the face within a collection file
  bool operator==(const FontFace&) const = default;
};

// The faces of the list, in the order they are tried, each able to say
// whether it has a character.
class FaceList {
 public:
  virtual ~FaceList() = default;
  std::vector<FontFace> faces;
  virtual bool Has(std::size_t face, char32_t c) const = 0;
};

// The build's list of faces for a family; an empty one when none can be had.
std::unique_ptr<FaceList> LoadFaceList(const std::string& family);

// Text drawn with the fonts of the face without a file (a browser's own):
// its width in pixels at a pixel size, and the text drawn white on a
// transparent surface `height` pixels high with its baseline `ascent`
// pixels down. A build whose list has no such face gives -1 and nullptr.
int MeasureWithOwnFonts(std::string_view utf8, int pixelSize, bool bold);
SDL_Surface* DrawWithOwnFonts(std::string_view utf8, int pixelSize, bool bold, bool rightToLeft, int height,
                              int ascent);

class FallbackFonts {
 public:
  explicit FallbackFonts(std::string family);
  ~FallbackFonts();
  FallbackFonts(const FallbackFonts&) = delete;
  FallbackFonts& operator=(const FallbackFonts&) = delete;

  // The first face of the list that has the character, or none. The list
  // is read the first time a character is asked for, so a game whose texts
  // the game's font draws whole never pays for it; answers are kept.
  std::optional<FontFace> FaceFor(char32_t c);

 private:
  std::string family_;
  std::unique_ptr<FaceList> list_;
  std::unordered_map<char32_t, int> faceOf_;
};

}  // namespace platform::sdl
