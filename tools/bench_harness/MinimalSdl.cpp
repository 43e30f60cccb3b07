// The floor for the window's start-up and memory: a program that only opens
// a window the size the game's would be, presents one cleared frame, and
// waits to be closed. It takes the same renderer as the game does without a
// display (software), so the two differ only in what the game itself does.
#include <SDL.h>

#include <cstdio>

#include "tools/bench_harness/FloorWindow.h"

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "lifesim_minimal_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  if (!benchharness::OpenFloorWindow("minimal", window, renderer)) return 1;
  SDL_SetRenderDrawColor(renderer, 40, 44, 52, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  benchharness::WaitForQuit();
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
