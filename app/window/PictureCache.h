#pragma once
// The game's pictures as textures of one renderer, loaded the first time
// they are drawn. A missing or unreadable picture is said once (by name)
// and then drawn as nothing; it never stops the game.
#include <SDL.h>

#include <functional>
#include <map>
#include <string>

#include "platform/sdl/sdl_pictures.h"

namespace window {

class PictureCache {
 public:
  using Warn = std::function<void(const std::string& message)>;
  PictureCache(SDL_Renderer* renderer, const platform::sdl::SdlPictures& pictures, Warn warn);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The picture's texture, or nullptr when it cannot be had.
  SDL_Texture* Get(const std::string& name);

 private:
  SDL_Renderer* renderer_;
  const platform::sdl::SdlPictures& pictures_;
  Warn warn_;
  std::map<std::string, SDL_Texture*> textures_;  // nullptr: known to be missing
};

}  // namespace window
