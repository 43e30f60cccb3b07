/* The smallest SDL program that opens a canvas and draws one frame: what
   the game's download, first frame and memory are held against. */
#include <SDL.h>
#include <emscripten.h>
#include <stdint.h>
#include <unistd.h>

static SDL_Renderer* renderer;

static void frame(void) {
  static int drawn = 0;
  if (drawn) return;
  SDL_SetRenderDrawColor(renderer, 0x20, 0x60, 0xa0, 0xff);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  drawn = 1;
  EM_ASM({ if (Module.lifesimFirstFrame) Module.lifesimFirstFrame(); });
}

/* How far the program's memory reaches, as the game tells its own. */
EMSCRIPTEN_KEEPALIVE uintptr_t lifesim_memory_top(void) { return (uintptr_t)sbrk(0); }

int main(void) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 360, 640,
                                        SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return 1;
  renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) return 1;
  emscripten_set_main_loop(frame, 0, 0);
  return 0;
}
