#pragma once
// The game's font, one face per weight, opened once and kept: a face is
// set to whatever pixel size the renderer asks for, rather than a face
// being opened for every size. The files come from fontconfig
// (platform/sdl/font_lookup.h). One thread at a time uses them: the one
// that made them, until it hands them on (HandTo) or a thread they were
// handed to is done and the thread that handed them takes them back.
#include <memory>
#include <string>
#include <string_view>

#include "app/window/FontFallback.h"
#include "platform/owner.h"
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

  // The face of a weight set to a pixel size, limited to 1..512 pixels. It
  // keeps that size until the next Get: use it before asking for another.
  // Nullptr only when the face cannot be opened or set to that size.
  TTF_Font* Get(int pixelSize, Weight weight);
  const platform::sdl::FontFiles& files() const { return files_; }
  // Opens the weight's face and loads a glyph: a face's first glyph sets up
  // its hinting for the whole face (about half a millisecond), which is then
  // done here, on a thread beside the window being made, rather than by the
  // first frame's first texts.
  void Warm(Weight weight);

  // A line's width in pixels and the line drawn white (for tinting), with
  // each character drawn by a font that has it (FontFallback.h), read in
  // the direction of its paragraph.
  int Measure(int pixelSize, Weight weight, std::string_view utf8, Direction paragraph = Direction::Auto);
  SDL_Surface* Render(int pixelSize, Weight weight, std::string_view utf8, Direction paragraph = Direction::Auto);
  FontFallback& fallback() {
    owner_.Check();
    return *fallback_;
  }

  // From now on only `thread` uses them; the caller is done with them.
  void HandTo(std::thread::id thread) { owner_.HandTo(thread); }
  // The calling thread uses them again: the thread they were handed to is done.
  void TakeBack() { owner_.TakeBack(); }

 private:
  struct Face {
    TTF_Font* font = nullptr;
    int size = 0;  // the pixel size it is set to
  };
  platform::sdl::FontFiles files_;
  Face regular_, bold_;
  // Closed before SDL_ttf is let go, so a unique_ptr the destructor resets.
  std::unique_ptr<FontFallback> fallback_;
  platform::Owner owner_{"the window's fonts"};
};

}  // namespace window
