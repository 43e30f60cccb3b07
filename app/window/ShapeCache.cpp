#include "app/window/ShapeCache.h"

#include "app/window/Painter.h"

namespace window {

namespace {

// The memory the kept shapes may take: a few screens full of cards at a
// large window's scale.
constexpr std::size_t kByteLimit = std::size_t{8} << 20;
// Shapes seen once and not kept, remembered until this many: enough for
// several screens, however many different shapes pass by.
constexpr std::size_t kSeenLimit = 4096;

// The pixel format the renderer draws into, so that a copy of an opaque
// texture in it needs no conversion.
Uint32 OutputFormat(SDL_Renderer* renderer) {
  if (SDL_Window* window = SDL_RenderGetWindow(renderer)) {
    const Uint32 format = SDL_GetWindowPixelFormat(window);
    if (format != SDL_PIXELFORMAT_UNKNOWN && !SDL_ISPIXELFORMAT_ALPHA(format)) return format;
  }
  // Offscreen drawing is onto pictures of this format.
  return SDL_PIXELFORMAT_RGB888;
}

}  // namespace

ShapeCache::~ShapeCache() { Clear(); }

void ShapeCache::Clear() {
  for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.texture);
  entries_.clear();
  seenOnce_.clear();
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

bool ShapeCache::KeepNow(const std::string& key) {
  if (keep_ == KeepShapes::Never) return false;
  if (keep_ == KeepShapes::AtFirstUse) return true;
  if (seenOnce_.erase(key)) return true;
  if (seenOnce_.size() >= kSeenLimit) seenOnce_.clear();
  seenOnce_.insert(key);
  return false;
}

SDL_Texture* ShapeCache::Find(const std::string& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  it->second.lastUsed = frame_;
  return it->second.texture;
}

SDL_Surface* ShapeCache::Paint(int w, int h, const std::function<void(Painter&)>& draw) {
  // Painted by a renderer of its own onto a transparent picture, replacing
  // rather than blending, so that each pixel holds the shape's own colour and
  // opacity; copied with blending, it then looks as if drawn in place.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  SDL_FillRect(surface, nullptr, 0);
  SDL_Renderer* scratch = SDL_CreateSoftwareRenderer(surface);
  if (!scratch) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  {
    Painter painter(scratch, SDL_BLENDMODE_NONE);
    draw(painter);
  }
  SDL_RenderFlush(scratch);
  SDL_DestroyRenderer(scratch);
  return surface;
}

SDL_Texture* ShapeCache::Add(const std::string& key, SDL_Surface* surface) {
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const std::size_t bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
  entries_.emplace(key, Entry{texture, bytes, frame_});
  bytes_ += bytes;
  return texture;
}

SDL_Texture* ShapeCache::Get(const std::string& key, int w, int h, const std::function<void(Painter&)>& draw) {
  if (SDL_Texture* kept = Find(key)) return kept;
  if (w <= 0 || h <= 0 || !KeepNow(key)) return nullptr;
  const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  Evict(bytes);
  if (bytes_ + bytes > kByteLimit) return nullptr;
  SDL_Surface* surface = Paint(w, h, draw);
  if (!surface) return nullptr;
  SDL_Texture* texture = Add(key, surface);
  SDL_FreeSurface(surface);
  return texture;
}

SDL_Texture* ShapeCache::AddPiece(const std::string& key, SDL_Surface* surface, SDL_Rect piece, Uint32 format) {
  SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, piece.w, piece.h, 32, format);
  if (!part) return nullptr;
  SDL_Texture* texture = nullptr;
  SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
  if (SDL_BlitSurface(surface, &piece, part, nullptr) == 0) texture = Add(key, part);
  SDL_FreeSurface(part);
  return texture;
}

ShapeCache::Strip ShapeCache::GetStrip(const std::string& key, int w, int h, const std::function<void(Painter&)>& draw,
                                       int left, int right, int y0, int y1) {
  const std::string names[] = {key + "|top", key + "|bottom", key + "|left", key + "|right", key + "|middle"};
  Strip strip{Find(names[0]), Find(names[1]), Find(names[2]), Find(names[3]), Find(names[4])};
  if (strip.top && strip.bottom && strip.left && strip.right && strip.middle) return strip;
  strip = {};
  if (left <= 0 || right <= 0 || left + right >= w || y0 <= 0 || y1 >= h || y1 <= y0 || !KeepNow(key)) return strip;
  const std::size_t bytes = (static_cast<std::size_t>(w) * static_cast<std::size_t>(h - (y1 - y0)) +
                             static_cast<std::size_t>(left + right + 1) * static_cast<std::size_t>(y1 - y0)) * 4;
  Evict(bytes);
  if (bytes_ + bytes > kByteLimit) return strip;
  // Every piece is cut from the one painted shape, so they meet without a seam.
  SDL_Surface* surface = Paint(w, h, draw);
  if (!surface) return strip;
  const int m = y1 - y0;
  strip.top = AddPiece(names[0], surface, {0, 0, w, y0}, SDL_PIXELFORMAT_ARGB8888);
  strip.bottom = AddPiece(names[1], surface, {0, y1, w, h - y1}, SDL_PIXELFORMAT_ARGB8888);
  strip.left = AddPiece(names[2], surface, {0, y0, left, m}, SDL_PIXELFORMAT_ARGB8888);
  strip.right = AddPiece(names[3], surface, {w - right, y0, right, m}, SDL_PIXELFORMAT_ARGB8888);
  strip.middle = AddPiece(names[4], surface, {left, y0, 1, m}, OutputFormat(renderer_));
  SDL_FreeSurface(surface);
  if (!(strip.top && strip.bottom && strip.left && strip.right && strip.middle)) return {};
  SDL_SetTextureBlendMode(strip.middle, SDL_BLENDMODE_NONE);
  return strip;
}

}  // namespace window
