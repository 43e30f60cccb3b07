#include "app/window/ShapeCache.h"

#include <algorithm>
#include <vector>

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

// A run of alike columns or rows is cut when it is at least this long, down to a
// tile of at least kShortestTile columns and at most a kTilesInRun-th of it:
// the bytes saved against the copies a frame makes to repeat the tile.
constexpr int kShortestRun = 32;
constexpr int kShortestTile = 8;
constexpr int kTilesInRun = 16;

// Rows of a shape painted at a time to find its alike columns: the shape is
// looked at a band at a time, and never painted whole at once.
constexpr int kBandRows = 16;

// The longest run of alike entries from `alike` (entry i is entry i - 1).
void LongestRun(const std::vector<bool>& alike, int& first, int& run) {
  const int n = static_cast<int>(alike.size());
  first = 0, run = 0;
  int start = 0;
  for (int i = 1; i <= n; ++i) {
    if (i < n && alike[static_cast<std::size_t>(i)]) continue;
    if (i - start > run) first = start, run = i - start;
    start = i;
  }
}

// The longest runs of columns alike in every row and of rows alike in every
// column of the shape's pixels (0, 0) to (w, h).
void LongestAlikeRuns(const RoundShape& shape, int w, int h, int& first, int& run, int& firstRow, int& rowRun) {
  std::vector<bool> columns(static_cast<std::size_t>(w), true);  // column x is column x - 1
  std::vector<bool> rows(static_cast<std::size_t>(h), true);     // row y is row y - 1
  rows[0] = false;
  std::vector<Uint32> band(static_cast<std::size_t>(w) * kBandRows), last(static_cast<std::size_t>(w));
  for (int y = 0; y < h; y += kBandRows) {
    const int n = std::min(kBandRows, h - y);
    PaintShape(shape, {0, y, w, n}, band.data(), w * 4);
    for (int r = 0; r < n; ++r) {
      const Uint32* px = band.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(w);
      for (int x = 1; x < w; ++x) {
        if (px[x] != px[x - 1]) columns[static_cast<std::size_t>(x)] = false;
      }
      if (y + r > 0) rows[static_cast<std::size_t>(y + r)] = std::equal(px, px + w, last.begin());
      std::copy(px, px + w, last.begin());
    }
  }
  LongestRun(columns, first, run);
  LongestRun(rows, firstRow, rowRun);
}

// The tile a run of alike columns or rows is cut down to; none when it is short.
int TileOf(int& run) {
  if (run < kShortestRun) run = 0;
  return run > 0 ? std::max(kShortestTile, (run + kTilesInRun - 1) / kTilesInRun) : 0;
}

// Walks the lines [begin, end) of one axis of a kept shape: those before
// its run of alike lines and after it are kept as they are (after it, moved
// up by what the tile left out of the run), those in the run come from its
// tile again and again. `piece(at, kept, n, w)` takes n lines from `at` on,
// kept from the texture's line `kept` on, w of them (w is n but for a
// stretched tile: with `stretchTile` the whole run is one copy of the tile).
template <class Piece>
void WalkKept(int begin, int end, int first, int run, int tile, bool stretchTile, Piece piece) {
  const int after = first + run;
  for (int at = begin; at < end;) {
    int n = 0;
    if (run == 0) {
      n = end - at;
      piece(at, at, n, n);
    } else if (at < first) {
      n = std::min(end, first) - at;
      piece(at, at, n, n);
    } else if (at < after && stretchTile) {
      // Every line of the run is alike: any of the tile's stands for it.
      n = std::min(end, after) - at;
      piece(at, first, n, tile);
    } else if (at < after) {
      const int into = (at - first) % tile;
      n = std::min({end, after, at + tile - into}) - at;
      piece(at, first + into, n, n);
    } else {
      n = end - at;
      piece(at, at - run + tile, n, n);
    }
    at += n;
  }
}

}  // namespace

ShapeCache::~ShapeCache() { Clear(); }

void ShapeCache::Clear() {
  for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.kept.texture);
  entries_.clear();
  seenOnce_.clear();
  bytes_ = 0;
}

void ShapeCache::Evict(std::size_t wanted) {
  if (bytes_ + wanted <= kByteLimit) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Kept when used in this frame or the one before (the window draws two layers a frame).
    if (it->second.lastUsed < frame_ - 2) {
      SDL_DestroyTexture(it->second.kept.texture);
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

ShapeCache::Kept ShapeCache::Find(const std::string& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return {};
  it->second.lastUsed = frame_;
  return it->second.kept;
}

ShapeCache::Kept ShapeCache::Add(const std::string& key, SDL_Surface* surface, Kept layout) {
  layout.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  if (!layout.texture) return {};
  SDL_SetTextureBlendMode(layout.texture, SDL_BLENDMODE_BLEND);
  Enter(key, layout, surface->w, surface->h);
  return layout;
}

void ShapeCache::Enter(const std::string& key, const Kept& kept, int w, int h) {
  const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  entries_.emplace(key, Entry{kept, bytes, frame_});
  bytes_ += bytes;
}

ShapeCache::Kept ShapeCache::AddCut(const std::string& key, int w, int h, const RoundShape& shape) {
  Kept layout;
  LongestAlikeRuns(shape, w, h, layout.first, layout.run, layout.firstRow, layout.rowRun);
  layout.tile = TileOf(layout.run);
  if (!tileRows_) layout.rowRun = 0;
  layout.rowTile = TileOf(layout.rowRun);
  if (layout.run == 0) layout.first = 0;
  if (layout.rowRun == 0) layout.firstRow = 0;
  // Only the pixels kept are painted: the columns before the run with its
  // tile and those after it, of the rows before the rows' run with its tile
  // and of those after it.
  const int kept = layout.first + layout.tile, after = layout.first + layout.run;
  const int keptRows = layout.firstRow + layout.rowTile, afterRows = layout.firstRow + layout.rowRun;
  SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, w - layout.run + layout.tile, h - layout.rowRun + layout.rowTile,
                                                    32, SDL_PIXELFORMAT_ARGB8888);
  if (!cut) return {};
  auto paintRows = [&](int y, int n, int toY) {
    if (n <= 0) return;
    auto* pixels = static_cast<Uint8*>(cut->pixels) + static_cast<std::ptrdiff_t>(toY) * cut->pitch;
    if (layout.run == 0) {
      PaintShape(shape, {0, y, w, n}, pixels, cut->pitch);
      return;
    }
    PaintShape(shape, {0, y, kept, n}, pixels, cut->pitch);
    if (after < w) PaintShape(shape, {after, y, w - after, n}, pixels + kept * 4, cut->pitch);
  };
  if (layout.rowRun == 0) {
    paintRows(0, h, 0);
  } else {
    paintRows(0, keptRows, 0);
    paintRows(afterRows, h - afterRows, keptRows);
  }
  const Kept added = Add(key, cut, layout);
  SDL_FreeSurface(cut);
  return added;
}

ShapeCache::Kept ShapeCache::Get(const std::string& key, int w, int h, const RoundShape& shape) {
  if (const Kept kept = Find(key)) return kept;
  if (w <= 0 || h <= 0 || !KeepNow(key)) return {};
  const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  Evict(bytes);
  if (bytes_ + bytes > kByteLimit) return {};
  return AddCut(key, w, h, shape);
}

void ShapeCache::Copy(SDL_Renderer* renderer, const Kept& kept, const SDL_Rect& from, const SDL_Rect& to,
                      bool stretchTile) {
  if (stretchTile && kept.run > 0) SDL_SetTextureScaleMode(kept.texture, SDL_ScaleModeNearest);
  // The columns of `rows` rows of the shape from row y, kept from the
  // texture's row textureY on. Each piece is copied pixel for pixel: SDL's
  // software renderer blends a stretched copy otherwise than a plain one.
  auto columns = [&](int y, int textureY, int rows) {
    const int toY = to.y + y - from.y;
    WalkKept(from.x, from.x + from.w, kept.first, kept.run, kept.tile, stretchTile,
             [&](int x, int textureX, int n, int w) {
               const SDL_Rect src{textureX, textureY, w, rows}, dst{to.x + x - from.x, toY, n, rows};
               SDL_RenderCopy(renderer, kept.texture, &src, &dst);
             });
  };
  WalkKept(from.y, from.y + from.h, kept.firstRow, kept.rowRun, kept.rowTile, false,
           [&](int y, int textureY, int n, int) { columns(y, textureY, n); });
}

SDL_Texture* ShapeCache::AddPiece(const std::string& key, const RoundShape& shape, SDL_Rect piece, Uint32 format) {
  SDL_Texture* texture = PaintedTexture(renderer_, shape, piece, format);
  if (!texture) return nullptr;
  Enter(key, Kept{texture}, piece.w, piece.h);
  return texture;
}

ShapeCache::Strip ShapeCache::GetStrip(const std::string& key, int w, int h, const RoundShape& shape, int left,
                                       int right, int y0, int y1) {
  const std::string names[] = {key + "|top", key + "|bottom", key + "|left", key + "|right", key + "|middle"};
  Strip strip{Find(names[0]).texture, Find(names[1]).texture, Find(names[2]).texture, Find(names[3]).texture,
              Find(names[4]).texture};
  if (strip.top && strip.bottom && strip.left && strip.right && strip.middle) return strip;
  strip = {};
  if (left <= 0 || right <= 0 || left + right >= w || y0 <= 0 || y1 >= h || y1 <= y0 || !KeepNow(key)) return strip;
  const std::size_t bytes = (static_cast<std::size_t>(w) * static_cast<std::size_t>(h - (y1 - y0)) +
                             static_cast<std::size_t>(left + right + 1) * static_cast<std::size_t>(y1 - y0)) * 4;
  Evict(bytes);
  if (bytes_ + bytes > kByteLimit) return strip;
  // Each piece is painted on its own, from the same shape, so they meet
  // without a seam and the shape is never painted whole.
  const int m = y1 - y0;
  strip.top = AddPiece(names[0], shape, {0, 0, w, y0}, SDL_PIXELFORMAT_ARGB8888);
  strip.bottom = AddPiece(names[1], shape, {0, y1, w, h - y1}, SDL_PIXELFORMAT_ARGB8888);
  strip.left = AddPiece(names[2], shape, {0, y0, left, m}, SDL_PIXELFORMAT_ARGB8888);
  strip.right = AddPiece(names[3], shape, {w - right, y0, right, m}, SDL_PIXELFORMAT_ARGB8888);
  strip.middle = AddPiece(names[4], shape, {left, y0, 1, m}, OutputFormat(renderer_));
  if (!(strip.top && strip.bottom && strip.left && strip.right && strip.middle)) return {};
  SDL_SetTextureBlendMode(strip.middle, SDL_BLENDMODE_NONE);
  return strip;
}

}  // namespace window
