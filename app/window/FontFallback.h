#pragma once
// Text in any script. The game's font draws every character it has; each run
// of characters it has no glyph for (a name in Japanese, Chinese or with
// emoji) is drawn by the first font in fontconfig's sorted list for the
// game's family that has them (in a browser: the fonts that come with the
// page, then the browser's own). The runs are put in the order the Unicode
// bidirectional algorithm draws them (Hebrew and Arabic read from the right,
// whatever their place in the line), and each is shaped in its direction and
// script, so that Arabic letters join. Measuring and drawing go through the
// same runs, so a name is wrapped and fitted exactly as it is drawn.
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/window/UnicodeText.h"
#include "platform/sdl/fallback_fonts.h"

typedef struct _TTF_Font TTF_Font;

namespace window {

// The characters of UTF-8 text; a byte that starts no character stands for U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

class FontFallback {
 public:
  // `family` is the family whose sorted list the fallback fonts come from.
  explicit FontFallback(std::string family);
  ~FontFallback();
  FontFallback(const FontFallback&) = delete;
  FontFallback& operator=(const FontFallback&) = delete;

  struct Run {
    std::string text;           // UTF-8
    TTF_Font* font = nullptr;  // the primary font or a fallback
    bool rightToLeft = false;
    std::string script = "Zyyy";  // ISO 15924 tag of the run's script ("Arab", "Latn"); "Zyyy" for none of its own
    bool ownFonts = false;  // drawn by the platform's own fonts (a browser's), which no font file has: no `font`
  };
  // The game's font at the pixel size of the line; `bold` asks fallback
  // fonts to be emboldened like it.
  struct Primary {
    TTF_Font* font = nullptr;
    int pixelSize = 0;
    bool bold = false;
  };
  // The line cut into runs that one font draws, in the order they are drawn
  // from left to right, read in the direction of its paragraph.
  std::vector<Run> Runs(const Primary& primary, std::string_view utf8, Direction paragraph = Direction::Auto);

  // The width of a line in pixels, as Render draws it.
  int Measure(const Primary& primary, std::string_view utf8, Direction paragraph = Direction::Auto);
  // The line drawn in a colour on a transparent surface; nullptr when nothing can be drawn.
  SDL_Surface* Render(const Primary& primary, std::string_view utf8, SDL_Color color,
                      Direction paragraph = Direction::Auto);
  // The characters of a line that no installed font has a glyph for.
  std::u32string Missing(TTF_Font* primary, std::string_view utf8);

 private:
  // The index in faces_ of the fallback face for a character, or -1 when no font has it.
  int FaceFor(char32_t c);
  TTF_Font* Open(int face, int pixelSize, bool bold);

  platform::sdl::FallbackFonts fonts_;
  std::vector<platform::sdl::FontFace> faces_;
  struct Opened {
    TTF_Font* font = nullptr;
    int size = 0;  // the pixel size it is set to
  };
  std::map<std::pair<int, bool>, Opened> open_;
};

}  // namespace window
