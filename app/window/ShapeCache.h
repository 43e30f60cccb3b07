#pragma once
// Rounded shapes and soft shadows kept as textures, so a frame copies them
// rather than painting them again: copying a texture runs at the speed of
// memory, and a kept shape shows the pixels it was painted with.
#include <SDL.h>

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "app/window/ShapeRaster.h"

namespace window {

// When a shape is kept. A kept shape's texture stays in memory, so the
// window keeps a shape only when it is drawn a second time (a shape drawn
// once is painted for that frame and let go); pictures drawn once, such as
// screenshots, keep every shape at once. Either way a shape shows the same
// pixels.
enum class KeepShapes { Never, AtFirstUse, AtSecondUse };

class ShapeCache {
 public:
  // `tileRows`: a shape's run of alike rows is cut down to a tile too. For
  // the software renderer, whose copies cost by the pixel; an accelerated
  // one pays by the copy, and copies a shape whose rows are whole in one.
  ShapeCache(SDL_Renderer* renderer, KeepShapes keep, bool tileRows = true)
      : renderer_(renderer), keep_(keep), tileRows_(tileRows) {}
  ~ShapeCache();
  ShapeCache(const ShapeCache&) = delete;
  ShapeCache& operator=(const ShapeCache&) = delete;

  // A kept shape. A card or a button is mostly a run of columns alike from
  // its left edge to its right one: the texture keeps `tile` of the `run`
  // columns alike from `first` on, and the columns after them, and Copy
  // repeats the tile across the run, so the shape takes a fraction of its
  // bytes and copies exactly the pixels it was painted with. A tall card or
  // shadow is as much a run of alike rows, kept alike: `rowTile` of the
  // `rowRun` rows from `firstRow` on, repeated down the run.
  struct Kept {
    SDL_Texture* texture = nullptr;
    int first = 0, run = 0, tile = 0;
    int firstRow = 0, rowRun = 0, rowTile = 0;
    explicit operator bool() const { return texture != nullptr; }
  };

  // The shape for `key`: the pixels (0, 0) to (w, h) of `shape` painted
  // (ShapeRaster.h). Empty when the shape is not kept (yet), the cache is
  // full of shapes in use or SDL cannot make it: paint it for this frame then.
  Kept Get(const std::string& key, int w, int h, const RoundShape& shape);
  // Copies the part `from` of a kept shape (in the whole shape's pixels) to
  // `to`, of the same size, in the texture's blend mode. `stretchTile`: the
  // tile is stretched across its run in one copy, not repeated; for a
  // renderer that samples the nearest pixel alike for every pixel of a
  // stretched copy (an accelerated one), which then shows the same columns.
  static void Copy(SDL_Renderer* renderer, const Kept& kept, const SDL_Rect& from, const SDL_Rect& to,
                   bool stretchTile = false);

  // A wide opaque shape whose columns are all alike between its edges (a
  // plain gradient) is kept in pieces of the pixels (0, 0) to (w, h) of the
  // shape, each painted on its own: its top rows down to y0 and bottom rows
  // from y1 whole, its `left` and `right` columns between them, and one
  // column of its opaque middle in the output's own format, to be stretched
  // across the shape at the speed of memory. All are null when it is not
  // kept (yet).
  struct Strip {
    SDL_Texture* top = nullptr;
    SDL_Texture* bottom = nullptr;
    SDL_Texture* left = nullptr;
    SDL_Texture* right = nullptr;
    SDL_Texture* middle = nullptr;
  };
  Strip GetStrip(const std::string& key, int w, int h, const RoundShape& shape, int left, int right, int y0, int y1);

  // Starts a frame; shapes unused for a few frames may go when space runs out.
  void NextFrame() { ++frame_; }
  // Forgets every shape, as when the window's size or scale changes.
  void Clear();
  std::size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    Kept kept;
    std::size_t bytes = 0;
    long long lastUsed = 0;
  };
  // Whether a shape not kept yet is to be kept now; notes its first use.
  bool KeepNow(const std::string& key);
  Kept Find(const std::string& key);
  Kept Add(const std::string& key, SDL_Surface* surface, Kept layout);
  // Counts a kept texture of w x h pixels in.
  void Enter(const std::string& key, const Kept& kept, int w, int h);
  // Keeps the pixels (0, 0) to (w, h) of the shape with its runs of alike
  // columns (and rows) cut down to a tile.
  Kept AddCut(const std::string& key, int w, int h, const RoundShape& shape);
  // Keeps a piece of the shape painted, in `format`; null when SDL cannot.
  SDL_Texture* AddPiece(const std::string& key, const RoundShape& shape, SDL_Rect piece, Uint32 format);
  void Evict(std::size_t wanted);

  SDL_Renderer* renderer_;
  KeepShapes keep_;
  bool tileRows_;
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_set<std::string> seenOnce_;
  std::size_t bytes_ = 0;
  long long frame_ = 0;
};

}  // namespace window
