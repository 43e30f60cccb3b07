#include "app/window/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace window {

Fonts::Fonts(const std::string& family) : files_(platform::sdl::FindFont(family)) {
  // TTF_Init and TTF_Quit are counted, so several Fonts may live at once.
  if (TTF_Init() != 0) throw platform::sdl::FontError(std::string("SDL_ttf could not start: ") + TTF_GetError());
  if (!Get(16, Weight::Regular)) {
    const std::string error = TTF_GetError();
    TTF_Quit();
    throw platform::sdl::FontError("the font \"" + family + "\" (" + files_.regular + ") cannot be opened: " + error);
  }
}

Fonts::~Fonts() {
  for (auto& [key, font] : open_) {
    if (font) TTF_CloseFont(font);
  }
  TTF_Quit();
}

TTF_Font* Fonts::Get(int pixelSize, Weight weight) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  const auto key = std::make_pair(pixelSize, weight);
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  const std::string& file = weight == Weight::Bold ? files_.bold : files_.regular;
  TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
  // A family without a bold face gets SDL_ttf's emboldening.
  if (font && weight == Weight::Bold && files_.bold == files_.regular) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  open_[key] = font;
  return font;
}

}  // namespace window
