#include "app/window/Offscreen.h"

#include "platform/sdl/png.h"


#include <algorithm>
#include <iostream>
#include <stdexcept>

namespace window {

Offscreen::Offscreen(int width, int height, const std::string& assetsDir, PictureCache::Warn warn)
    : width_(std::max(1, width)), height_(std::max(1, height)), pictures_(assetsDir) {
  // The software path: no graphics driver is loaded, so drawing starts fast,
  // stays small and gives the same pixels on every machine.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGB888);
  if (!surface_) throw std::runtime_error(std::string("cannot make a picture to draw on: ") + SDL_GetError());
  sdl_ = SDL_CreateSoftwareRenderer(surface_);
  if (!sdl_) {
    SDL_FreeSurface(surface_);
    throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
  }
  try {
    fonts_ = std::make_unique<Fonts>();
  } catch (...) {
    SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(surface_);
    throw;
  }
  if (!warn) warn = [](const std::string& message) { std::cerr << "lifesim: " << message << "\n"; };
  cache_ = std::make_unique<PictureCache>(sdl_, pictures_, std::move(warn));
  renderer_ = std::make_unique<Renderer>(sdl_, *fonts_, *cache_);
}

Offscreen::~Offscreen() {
  // Textures go before their renderer, the renderer before its surface.
  renderer_.reset();
  cache_.reset();
  SDL_DestroyRenderer(sdl_);
  SDL_FreeSurface(surface_);
}

const SDL_Surface& Offscreen::Draw(const platform::ui::Tree& ui, const FrameState& state, const Chrome* chrome) {
  const View view = chrome ? chrome->ViewFor(width_, height_) : View(width_, height_);
  renderer_->Draw(ui, view, state);
  if (chrome) renderer_->Draw(chrome->ui(), view, FrameState{}, Renderer::Layer::Over);
  // Drawing is batched; the surface holds the frame only once it is flushed.
  SDL_RenderFlush(sdl_);
  return *surface_;
}

std::string Offscreen::SavePng(const std::string& file) const {
  return platform::sdl::SavePng(*surface_, file);
}

}  // namespace window
