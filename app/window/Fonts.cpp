#include "app/window/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "platform/sdl/font_file.h"

namespace window {

namespace {

// The size a face is opened at; every use sets its own.
constexpr int kOpeningSize = 16;

TTF_Font* Open(const std::string& file, bool embolden) {
  TTF_Font* font = platform::sdl::OpenFontFile(file, kOpeningSize);
  if (!font) return nullptr;
  // A family without a bold face gets SDL_ttf's emboldening.
  if (embolden) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  return font;
}

}  // namespace

Fonts::Fonts(const std::string& family)
    : files_(platform::sdl::FindFont(family)), fallback_(std::make_unique<FontFallback>(family)) {
  // TTF_Init and TTF_Quit are counted, so several Fonts may live at once.
  if (TTF_Init() != 0) throw platform::sdl::FontError(std::string("SDL_ttf could not start: ") + TTF_GetError());
  regular_ = {Open(files_.regular, false), kOpeningSize};
  if (!regular_.font) {
    // The file remembered from an earlier start may since have been replaced
    // by one that is no font: it is forgotten, and fontconfig asked again.
    platform::sdl::FontFiles again;
    try {
      again = platform::sdl::FindFontAgain(family);
    } catch (const platform::sdl::FontError&) {
      TTF_Quit();
      throw;
    }
    if (again.regular != files_.regular) {
      files_ = again;
      regular_ = {Open(files_.regular, false), kOpeningSize};
    }
  }
  if (!regular_.font) {
    const std::string error = TTF_GetError();
    TTF_Quit();
    throw platform::sdl::FontError("the font \"" + family + "\" (" + files_.regular + ") cannot be opened: " + error +
                                   "; where it was found is remembered in " + platform::sdl::FontCacheFile() +
                                   ": reinstall the font, or set LIFESIM_FONT to the family of another installed font");
  }
  // The bold face is opened the first time it is asked for.
}

Fonts::~Fonts() {
  fallback_.reset();
  for (Face* face : {&regular_, &bold_}) {
    if (face->font) TTF_CloseFont(face->font);
  }
  TTF_Quit();
}

TTF_Font* Fonts::Get(int pixelSize, Weight weight) {
  owner_.Check();
  pixelSize = std::clamp(pixelSize, 1, 512);
  Face& face = weight == Weight::Bold ? bold_ : regular_;
  if (!face.font && weight == Weight::Bold) {
    face = {Open(files_.bold, files_.bold == files_.regular), kOpeningSize};
    // A bold file that does not open is drawn as the regular face made bold.
    if (!face.font) face = {Open(files_.regular, true), kOpeningSize};
    if (!face.font) return nullptr;
  }
  // Setting a size empties the face's cache of glyphs, so it is set only
  // when it changes.
  if (face.size != pixelSize) {
    if (TTF_SetFontSize(face.font, pixelSize) != 0) {
      face.size = 0;
      return nullptr;
    }
    face.size = pixelSize;
  }
  return face.font;
}

void Fonts::Warm(Weight weight) {
  if (TTF_Font* font = Get(kOpeningSize, weight)) {
    int w = 0, h = 0;
    TTF_SizeUTF8(font, "Ag", &w, &h);
  }
}

int Fonts::Measure(int pixelSize, Weight weight, std::string_view utf8, Direction paragraph) {
  owner_.Check();
  pixelSize = std::clamp(pixelSize, 1, 512);
  return fallback_->Measure({Get(pixelSize, weight), pixelSize, weight == Weight::Bold}, utf8, paragraph);
}

SDL_Surface* Fonts::Render(int pixelSize, Weight weight, std::string_view utf8, Direction paragraph) {
  owner_.Check();
  pixelSize = std::clamp(pixelSize, 1, 512);
  return fallback_->Render({Get(pixelSize, weight), pixelSize, weight == Weight::Bold}, utf8,
                           SDL_Color{255, 255, 255, 255}, paragraph);
}

}  // namespace window
