#include "app/window/PictureCache.h"

#include "platform/sdl/png.h"

namespace window {

PictureCache::PictureCache(SDL_Renderer* renderer, const platform::sdl::SdlPictures& pictures, Warn warn)
    : renderer_(renderer), pictures_(pictures), warn_(std::move(warn)) {}

PictureCache::~PictureCache() {
  for (auto& [name, texture] : textures_) {
    if (texture) SDL_DestroyTexture(texture);
  }
}

SDL_Texture* PictureCache::Get(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  SDL_Texture* texture = nullptr;
  const std::string path = pictures_.PathOf(name);
  std::string error;
  if (path.empty()) {
    warn_("no picture named \"" + name + "\": not a picture name");
  } else if (SDL_Surface* surface = platform::sdl::LoadPng(path, error)) {
    texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (texture) {
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    } else {
      warn_("picture \"" + name + "\" cannot be drawn: " + SDL_GetError());
    }
  } else {
    warn_("picture \"" + name + "\" is missing or unreadable (" + path + "): " + error);
  }
  textures_[name] = texture;
  return texture;
}

}  // namespace window
