#include "app/window/ShapeCache.h"

#include "app/window/Painter.h"

namespace window {

namespace {

// The memory the kept shapes may take: a few screens full of cards at a
// large window's scale.
constexpr std::size_t kByteLimit = std::size_t{8} << 20;

}  // namespace

ShapeCache::~ShapeCache() { Clear(); }

void ShapeCache::Clear() {
  for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.texture);
  entries_.clear();
  bytes_ = 0;
}

void ShapeCache::Evict(std::size_t wanted) {
  if (bytes_ + wanted <= kByteLimit) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Kept when used in this frame or the one before (the window draws two layers a frame).
    if (it->second.lastUsed < frame_ - 2) {
      SDL_DestroyTexture(it->second.texture);
      bytes_ -= it->second.bytes;
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

SDL_Texture* ShapeCache::Get(const std::string& key, int w, int h, const std::function<void(Painter&)>& draw) {
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  if (w <= 0 || h <= 0) return nullptr;
  const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  Evict(bytes);
  if (bytes_ + bytes > kByteLimit) return nullptr;

  // Painted by a renderer of its own onto a transparent picture, replacing
  // rather than blending, so that each pixel holds the shape's own colour and
  // opacity; copied with blending, it then looks as if drawn in place.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  SDL_FillRect(surface, nullptr, 0);
  if (SDL_Renderer* scratch = SDL_CreateSoftwareRenderer(surface)) {
    {
      Painter painter(scratch, SDL_BLENDMODE_NONE);
      draw(painter);
    }
    SDL_RenderFlush(scratch);
    SDL_DestroyRenderer(scratch);
  } else {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  entries_.emplace(key, Entry{texture, bytes, frame_});
  bytes_ += bytes;
  return texture;
}

}  // namespace window
