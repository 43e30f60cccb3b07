#pragma once
// The game's pictures as textures of one renderer, loaded the first time
// they are drawn. A missing or unreadable picture is said once (by name)
// and then drawn as nothing; it never stops the game.
#include <SDL.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/window/DecodeAhead.h"
#include "app/window/View.h"
#include "platform/sdl/sdl_pictures.h"

namespace window {

class PictureCache {
 public:
  using Warn = std::function<void(const std::string& message)>;
  PictureCache(SDL_Renderer* renderer, const platform::sdl::SdlPictures& pictures, Warn warn);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The picture's own size in pixels; false when it cannot be had.
  bool Size(const std::string& name, int& w, int& h);
  // The texture to copy the picture onto `to` with, or nullptr when it
  // cannot be had. The software renderer copies a picture to another size
  // by stretching it to the whole pixels of `to` first; a picture drawn
  // smaller than it is, where nothing clips it, is kept stretched so, and
  // then copied pixel for pixel, which draws exactly the same in a fraction
  // of the memory. Clipped, drawn at its own size or larger, or drawn by
  // another renderer, it is kept whole.
  SDL_Texture* Get(const std::string& name, const PixelRect& to);
  // Starts decoding, on a thread of their own, the pictures a frame is
  // about to draw for the first time, in the order it draws them
  // (DecodeAhead.h); Finish lets go of any the frame did not draw.
  void Prefetch(const std::vector<std::string>& names);
  void Finish() {
    if (ahead_) ahead_->Finish();
  }
  // Ends the decoding thread: the first frame, which had every picture to
  // decode, is drawn, and a later frame decodes its few new ones in place.
  void StopDecodingAhead() { ahead_.reset(); }
  // The bytes the kept textures hold.
  std::size_t bytes() const;

 private:
  struct Picture {
    bool readable = false;
    int w = 0, h = 0;
    std::string path;
    struct Kept {
      SDL_Texture* texture = nullptr;  // nullptr: SDL could not make it
      unsigned long long lastUsed = 0;
    };
    // By the size each texture holds; the picture's own size is the whole
    // picture. A few sizes at most: a window being resized draws a picture
    // at a new size each frame, and only the latest are drawn again.
    std::map<std::pair<int, int>, Kept> textures;
  };
  Picture& Find(const std::string& name);
  SDL_Texture* Make(Picture& picture, const std::string& name, int w, int h);

  SDL_Renderer* renderer_;
  bool software_ = false;
  const platform::sdl::SdlPictures& pictures_;
  Warn warn_;
  std::map<std::string, Picture> known_;
  unsigned long long uses_ = 0;
  std::unique_ptr<DecodeAhead> ahead_;  // none in a build without threads
};

}  // namespace window
