#include "app/window/PictureCache.h"

#include <algorithm>

#include "platform/build.h"
#include "platform/sdl/png.h"

namespace window {

namespace {

// The whole pixels the software renderer copies onto: each of the float
// rectangle's numbers cut to a whole one.
SDL_Rect CopiedOnto(const PixelRect& to) {
  // The cast drops the fraction: a width of 99.9 becomes 99, and one of 0.6 becomes 0, which Get
  // then refuses to stretch to.
  return {static_cast<int>(to.x), static_cast<int>(to.y), static_cast<int>(to.w), static_cast<int>(to.h)};
}

// The sizes of one picture kept at once.
constexpr std::size_t kSizesKept = 3;

bool Inside(const SDL_Rect& r, const SDL_Rect& bounds) {
  return r.x >= bounds.x && r.y >= bounds.y && r.x + r.w <= bounds.x + bounds.w && r.y + r.h <= bounds.y + bounds.h;
}

}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, const platform::sdl::SdlPictures& pictures, Warn warn)
    : renderer_(renderer), pictures_(pictures), warn_(std::move(warn)) {
  // Only the software renderer is known to stretch a copy as the picture
  // kept stretched draws it; another copies the whole picture at the place
  // and size asked for, between pixels as well.
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if constexpr (platform::kThreads) ahead_ = std::make_unique<DecodeAhead>();
}

PictureCache::~PictureCache() {
  // SDL destroys a renderer's textures along with it, so the cache must go before its renderer
  // does.
  for (auto& [name, picture] : known_) {
    for (auto& [size, kept] : picture.textures) {
      if (kept.texture) SDL_DestroyTexture(kept.texture);
    }
  }
}

PictureCache::Picture& PictureCache::Find(const std::string& name) {
  if (auto it = known_.find(name); it != known_.end()) return it->second;
  // The entry is added even when the name turns out bad, so the warning is not repeated.
  // References to it last, because a std::map does not move its elements.
  Picture& picture = known_[name];
  picture.path = pictures_.PathOf(name);
  std::string error;
  if (picture.path.empty()) {
    warn_("no picture named \"" + name + "\": not a picture name");
  } else if (platform::sdl::PngSize(picture.path, picture.w, picture.h, error)) {
    picture.readable = true;
  } else {
    warn_("picture \"" + name + "\" is missing or unreadable (" + picture.path + "): " + error);
  }
  return picture;
}

bool PictureCache::Size(const std::string& name, int& w, int& h) {
  const Picture& picture = Find(name);
  w = picture.w, h = picture.h;
  return picture.readable;
}

SDL_Texture* PictureCache::Make(Picture& picture, const std::string& name, int w, int h) {
  std::string error;
  bool queued = false;
  SDL_Surface* whole = ahead_ ? ahead_->Take(picture.path, error, queued) : nullptr;
  if (!queued) whole = platform::sdl::LoadPng(picture.path, error);
  if (!whole) {
    warn_("picture \"" + name + "\" is missing or unreadable (" + picture.path + "): " + error);
    picture.readable = false;
    return nullptr;
  }
  SDL_Surface* surface = whole;
  if (w != whole->w || h != whole->h) {
    // Stretched as SDL stretches a texture of this format for a copy.
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, whole->format->format);
    if (surface && SDL_SoftStretchLinear(whole, nullptr, surface, nullptr) != 0) {
      SDL_FreeSurface(surface);
      surface = nullptr;
    }
    SDL_FreeSurface(whole);
  }
  SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  if (surface) SDL_FreeSurface(surface);
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  } else {
    warn_("picture \"" + name + "\" cannot be drawn: " + SDL_GetError());
  }
  return texture;
}

SDL_Texture* PictureCache::Get(const std::string& name, const PixelRect& to) {
  Picture& picture = Find(name);
  if (!picture.readable) return nullptr;
  const SDL_Rect onto = CopiedOnto(to);
  SDL_Rect clip{0, 0, 0, 0};
  SDL_RenderGetClipRect(renderer_, &clip);
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  if (SDL_RectEmpty(&clip)) clip = {0, 0, outW, outH};
  // With the software renderer, a 200x100 picture drawn unclipped at 50.6x25.3 is kept at 50x25;
  // if part of it falls outside the clip, it is kept at 200x100.
  const bool stretched = software_ && onto.w > 0 && onto.h > 0 && onto.w <= picture.w && onto.h <= picture.h &&
                         Inside(onto, clip);
  const std::pair<int, int> size = stretched ? std::pair{onto.w, onto.h} : std::pair{picture.w, picture.h};
  if (auto it = picture.textures.find(size); it != picture.textures.end()) {
    it->second.lastUsed = ++uses_;
    return it->second.texture;
  }
  SDL_Texture* texture = Make(picture, name, size.first, size.second);
  // A failed decode is not stored. A texture SDL could not make is stored as nullptr, so that size
  // is not tried again while its entry stays.
  if (!picture.readable) return texture;
  if (picture.textures.size() >= kSizesKept) {
    auto oldest = std::min_element(picture.textures.begin(), picture.textures.end(), [](const auto& a, const auto& b) {
      return a.second.lastUsed < b.second.lastUsed;
    });
    // With uses 4, 9 and 7 the entry at 4 goes. A pointer from an earlier Get may therefore dangle
    // after a later one for the same picture.
    if (oldest->second.texture) SDL_DestroyTexture(oldest->second.texture);
    picture.textures.erase(oldest);
  }
  picture.textures[size] = {texture, ++uses_};
  return texture;
}

std::size_t PictureCache::bytes() const {
  std::size_t total = 0;
  for (const auto& [name, picture] : known_) {
    for (const auto& [size, kept] : picture.textures) {
      if (kept.texture) total += static_cast<std::size_t>(size.first) * static_cast<std::size_t>(size.second) * 4;
    }
  }
  return total;
}

void PictureCache::Prefetch(const std::vector<std::string>& names) {
  if (!ahead_) return;
  std::vector<std::string> files;
  for (const std::string& name : names) {
    std::string path;
    if (const auto it = known_.find(name); it != known_.end()) {
      if (!it->second.readable || !it->second.textures.empty()) continue;
      path = it->second.path;
    } else {
      // Not looked at yet: queued by its file alone, so that its decoding
      // does not wait for every picture's size to be read first here. The
      // frame reads the size as it draws the picture, and says then when
      // it cannot be had.
      path = pictures_.PathOf(name);
      if (path.empty()) continue;
    }
    if (std::find(files.begin(), files.end(), path) == files.end()) files.push_back(path);
  }
  ahead_->Start(files);
}

}  // namespace window
