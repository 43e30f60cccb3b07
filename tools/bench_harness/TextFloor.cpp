// The text floor for the window's start-up: what any program that shows
// text must do at least. It opens a window as the minimal program does,
// finds the game's font through fontconfig, draws thirty lines of text with
// SDL_ttf, presents that one frame and waits to be closed. The window's
// start-up is measured against it to see what the game itself adds.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <string>

#include "tools/bench_harness/FloorWindow.h"

namespace {

// The file fontconfig gives for the family, or empty.
std::string FindFont(const char* family) {
  std::string file;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return file;
}

int Fail(const char* what) {
  std::fprintf(stderr, "lifesim_text_floor: %s: %s\n", what, SDL_GetError());
  return 1;
}

}  // namespace

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("no video");
  const std::string file = FindFont("DejaVu Sans");
  if (file.empty() || TTF_Init() != 0) return Fail("no font");
  TTF_Font* font = TTF_OpenFont(file.c_str(), 21);
  if (!font) return Fail("cannot open the font");
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  if (!benchharness::OpenFloorWindow("text floor", window, renderer)) return Fail("no window");
  SDL_SetRenderDrawColor(renderer, 240, 242, 250, 255);
  SDL_RenderClear(renderer);
  // Thirty different lines, as many as a busy screen of the game shows.
  for (int i = 0; i < 30; ++i) {
    const std::string text = "Line " + std::to_string(i + 1) + ": Office job pays 120 cash a day";
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{30, 34, 55, 255});
    if (!surface) return Fail("cannot draw text");
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    const SDL_Rect at{16, 16 + i * 30, surface->w, surface->h};
    SDL_RenderCopy(renderer, texture, nullptr, &at);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(surface);
  }
  SDL_RenderPresent(renderer);
  benchharness::WaitForQuit();
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
