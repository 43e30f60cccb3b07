#pragma once
// Rounded shapes and soft shadows kept as textures, so a frame copies them
// rather than filling their triangles again. SDL's software renderer fills
// every triangle over its whole bounding box, and a blended one through a
// scratch surface of that size, which cost a screen of cards most of a
// frame; copying a texture runs at the speed of memory.
#include <SDL.h>

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>

namespace window {

class Painter;

class ShapeCache {
 public:
  explicit ShapeCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~ShapeCache();
  ShapeCache(const ShapeCache&) = delete;
  ShapeCache& operator=(const ShapeCache&) = delete;

  // The texture for `key`, w x h pixels, made the first time by `draw`
  // (which paints onto a transparent picture of that size). Null when the
  // cache is full of shapes in use or SDL cannot make it: draw directly then.
  SDL_Texture* Get(const std::string& key, int w, int h, const std::function<void(Painter&)>& draw);
  // Starts a frame; shapes unused for a few frames may go when space runs out.
  void NextFrame() { ++frame_; }
  // Forgets every shape, as when the window's size or scale changes.
  void Clear();
  std::size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    std::size_t bytes = 0;
    long long lastUsed = 0;
  };
  void Evict(std::size_t wanted);

  SDL_Renderer* renderer_;
  std::unordered_map<std::string, Entry> entries_;
  std::size_t bytes_ = 0;
  long long frame_ = 0;
};

}  // namespace window
