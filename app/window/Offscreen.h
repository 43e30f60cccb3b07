#pragma once
// Draws the element tree without a display: SDL's software renderer on a
// plain pixel surface. Screenshots, tests and benchmarks draw through this,
// with the very renderer the window uses.
#include <SDL.h>

#include <memory>
#include <string>

#include "app/window/Chrome.h"
#include "app/window/Fonts.h"
#include "app/window/PictureCache.h"
#include "app/window/Renderer.h"
#include "platform/sdl/sdl_pictures.h"

namespace window {

class Offscreen {
 public:
  // Throws platform::sdl::FontError when the font is missing, and
  // std::runtime_error when SDL cannot make the surface.
  Offscreen(int width, int height, const std::string& assetsDir, PictureCache::Warn warn = nullptr);
  ~Offscreen();
  Offscreen(const Offscreen&) = delete;
  Offscreen& operator=(const Offscreen&) = delete;

  // Draws a frame: the game's tree and, when given, the window's chrome over
  // it, laid out as the window lays them out. The surface holds the frame
  // until the next Draw.
  const SDL_Surface& Draw(const platform::ui::Tree& ui, const FrameState& state = {}, const Chrome* chrome = nullptr);
  // Writes the last frame as PNG; returns an error text or empty.
  std::string SavePng(const std::string& file) const;
  Fonts& fonts() { return *fonts_; }

 private:
  int width_, height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  platform::sdl::SdlPictures pictures_;
  std::unique_ptr<Fonts> fonts_;
  std::unique_ptr<PictureCache> cache_;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace window
