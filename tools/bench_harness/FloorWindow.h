#pragma once
// What the two floor programs share: the video set up as the game sets it
// up, and a window of the size the game's would be (540x960, made smaller
// to fit the screen), with a renderer.
#include <SDL.h>

#include <algorithm>
#include <string>

namespace benchharness {

// Opens the window and its renderer; false (SDL_GetError says why) when it cannot.
inline bool OpenFloorWindow(const char* title, SDL_Window*& window, SDL_Renderer*& renderer) {
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  }
  int w = 540, h = 960;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    const float k = std::min({1.0f, static_cast<float>(usable.w) * 0.95f / static_cast<float>(w),
                              static_cast<float>(usable.h) * 0.92f / static_cast<float>(h)});
    w = std::max(90, static_cast<int>(static_cast<float>(w) * k));
    h = std::max(160, static_cast<int>(static_cast<float>(h) * k));
  }
  window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return false;
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  return renderer != nullptr;
}

// Waits for the program to be asked to close (SIGTERM comes as a quit).
inline void WaitForQuit() {
  SDL_Event ev;
  while (SDL_WaitEvent(&ev) && ev.type != SDL_QUIT) {
  }
}

}  // namespace benchharness
