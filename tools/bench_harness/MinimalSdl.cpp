// The floor for the window's start-up and memory: a program that only opens
// a window the size the game's would be, presents one cleared frame, and
// waits to be closed. It takes the same renderer as the game does (software
// without a display, SDL's default on one), so the two differ only in what
// the game itself does. With --redraw-on-click it also clears the window
// to another colour and presents it at every press of the mouse's button:
// the floor for the time from a click to the picture.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "tools/bench_harness/FloorWindow.h"

namespace {

void Clear(SDL_Renderer* renderer, bool other) {
  if (other) {
    SDL_SetRenderDrawColor(renderer, 60, 90, 140, 255);
  } else {
    SDL_SetRenderDrawColor(renderer, 40, 44, 52, 255);
  }
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
}

}  // namespace

int main(int argc, char** argv) {
  const bool redraw = argc > 1 && std::strcmp(argv[1], "--redraw-on-click") == 0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "lifesim_minimal_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  if (!benchharness::OpenFloorWindow("minimal", window, renderer)) return 1;
  Clear(renderer, false);
  if (redraw) {
    bool other = false;
    SDL_Event ev;
    while (SDL_WaitEvent(&ev) && ev.type != SDL_QUIT) {
      if (ev.type == SDL_MOUSEBUTTONDOWN) Clear(renderer, other = !other);
    }
  } else {
    benchharness::WaitForQuit();
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
