#pragma once
// A software renderer on a plain picture, as the offscreen drawing uses, and
// the pixels of a picture, for tests that compare what two ways of drawing
// put on the pixels.
#include <SDL.h>

#include <cstddef>
#include <vector>

namespace testing_sdl {

class SoftwareCanvas {
 public:
  SoftwareCanvas(int w, int h) : w_(w), h_(h) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  }
  ~SoftwareCanvas() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  SoftwareCanvas(const SoftwareCanvas&) = delete;
  SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

  // Every pixel drawn so far, row by row, without the rows' padding.
  std::vector<Uint8> Pixels() {
    SDL_RenderFlush(renderer);
    std::vector<Uint8> out;
    for (int y = 0; y < h_; ++y) {
      const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
      out.insert(out.end(), row, row + w_ * 4);
    }
    // The fourth byte of each pixel is unused padding.
    for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 0;
    return out;
  }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;

 private:
  int w_, h_;
};

// A 32-bit picture's pixels, row by row without the rows' padding; frees it.
inline std::vector<Uint8> PixelsOf(SDL_Surface* surface) {
  std::vector<Uint8> bytes;
  if (!surface) return bytes;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    bytes.insert(bytes.end(), row, row + surface->w * 4);
  }
  SDL_FreeSurface(surface);
  return bytes;
}

}  // namespace testing_sdl
