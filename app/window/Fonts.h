#pragma once
// The game's font at every pixel size the renderer asks for, opened once
// and kept. The files come from fontconfig (platform/sdl/font_lookup.h).
#include <map>
#include <string>
#include <utility>

#include "platform/sdl/font_lookup.h"

typedef struct _TTF_Font TTF_Font;

namespace window {

enum class Weight { Regular, Bold };

class Fonts {
 public:
  // Throws platform::sdl::FontError naming the font when it is not
  // installed, or when SDL_ttf cannot open it.
  explicit Fonts(const std::string& family = platform::sdl::WantedFontFamily());
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // The font at a pixel size, limited to 1..512 pixels; nullptr only when the
  // file cannot be opened at that size.
  TTF_Font* Get(int pixelSize, Weight weight);
  const platform::sdl::FontFiles& files() const { return files_; }

 private:
  platform::sdl::FontFiles files_;
  std::map<std::pair<int, Weight>, TTF_Font*> open_;
};

}  // namespace window
