#pragma once
// Drawing primitives on an SDL renderer, in output pixels: rounded
// rectangles with soft (anti-aliased) edges and vertical gradients, soft
// shadows, rings, thick lines and tinted textures. Rounded shapes and
// shadows are painted into pixels of their own (ShapeRaster.h) and copied,
// kept for later frames once they are used again (ShapeCache.h); lines are
// triangles through SDL_RenderGeometry.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/window/ShapeCache.h"
#include "app/window/ShapeRaster.h"
#include "app/window/Theme.h"
#include "app/window/View.h"

namespace window {

// How shapes are copied, to suit the renderer; either way they show the
// same pixels. SDL's software renderer fills and copies at the speed of
// memory and blends a pixel several times slower than it copies one: a
// shape's opaque middle is copied without blending, its run of alike
// columns as its tile repeated, a see-through plain rectangle filled row by
// row. An accelerated renderer (OpenGL, even drawn by the processor) pays
// for each copy and each texture made rather than for blending: every kept
// shape is one copy, blended, with its tile stretched across its run, and a
// see-through plain rectangle is kept like any other shape.
enum class Copies { ForSoftware, ForAccelerated };

class Painter {
 public:
  // Shapes are blended over what is drawn, and kept as `keep` says
  // (ShapeCache.h); copied as suits the renderer unless `copies` says.
  explicit Painter(SDL_Renderer* renderer, KeepShapes keep = KeepShapes::AtFirstUse,
                   std::optional<Copies> copies = std::nullopt);

  // Starts a frame of `width` x `height` output pixels drawn at `scale`; kept
  // shapes are forgotten when either changes.
  void BeginFrame(int width, int height, float scale);

  void Clear(Rgba color);
  // A rounded rectangle filled with a vertical gradient from top to bottom.
  void RoundRect(const PixelRect& r, float radius, Rgba top, Rgba bottom);
  void RoundRect(const PixelRect& r, float radius, Rgba color) { RoundRect(r, radius, color, color); }
  // An opaque rounded rectangle drawn over a shadow straight after it.
  struct Cover {
    PixelRect rect;
    float radius = 0;
  };
  // A soft shadow of a rounded rectangle, fading out over `blur` pixels;
  // not drawn where `cover` will hide it.
  void Shadow(const PixelRect& r, float radius, float blur, Rgba color, const std::optional<Cover>& cover = {});
  // A rounded rectangle with a border `border` pixels wide inside r.
  void BorderedRoundRect(const PixelRect& r, float radius, float border, Rgba borderColor, Rgba fill);
  // A thick line with soft edges.
  void Line(float x0, float y0, float x1, float y1, float width, Rgba color);
  // A texture drawn into dst, tinted (white leaves it as it is).
  void Texture(SDL_Texture* texture, const PixelRect& dst, Rgba tint = palette::kWhite);
  // Limits drawing to a rectangle, or lifts the limit.
  void Clip(const std::optional<PixelRect>& r);
  // The whole output pixels that an opaque plain rectangle over r paints at
  // its full colour, hiding what was there (its edges blend over the
  // pixels around them).
  static SDL_Rect Covered(const PixelRect& r) { return OpaqueInside(r, 0).rows; }

  SDL_Renderer* sdl() const { return renderer_; }
  // The memory the kept shapes take.
  std::size_t keptBytes() const { return shapes_ ? shapes_->bytes() : 0; }

 private:
  enum class Shape : char { Round = 'r', Shadow = 's' };
  // Copies the shape's kept texture, made first if need be, or paints it
  // for this frame as far as it shows.
  void DrawShape(Shape kind, const RoundShape& shape, const std::optional<Cover>& cover = {});
  // The whole output pixels from (left, top) to (right, bottom) that are
  // inside the output and the clip.
  SDL_Rect Showing(float left, float top, float right, float bottom) const;
  // A plain rectangle not kept: its inside filled, its rim painted. `local`
  // lies (ox, oy) from where it is drawn; it shows within the box given.
  void DrawPlain(const RoundShape& local, int ox, int oy, float left, float top, float right, float bottom);
  // Copies a w x h kept shape to (x, y): the part on `hole` (output pixels)
  // without blending when `fillHole`, else not at all; the rest blended.
  // The whole pixels that an opaque rounded rectangle paints fully, as a
  // cross: its middle rows across its width and its middle columns down its
  // height, away from the rounded corners and the soft edge.
  struct Cross {
    SDL_Rect rows{0, 0, 0, 0}, columns{0, 0, 0, 0};
  };
  static Cross OpaqueInside(const PixelRect& r, float radius);
  void CopyAround(const ShapeCache::Kept& kept, int x, int y, int w, int h, const Cross& hole, bool fillHole);
  // An opaque plain rectangle wider than its edges, kept as a narrow strip
  // (ShapeCache::GetStrip) and stretched; false when it is not kept (yet).
  // `local` lies (ox, oy) from where it is drawn, on w x h pixels.
  bool DrawStrip(const RoundShape& local, float ox, float oy, int w, int h);
  // The strip between two outlines of the same number of points, coloured by
  // a vertical gradient over r, with the opacity going from inner to outer.
  void Band(const std::vector<SDL_FPoint>& inner, const std::vector<SDL_FPoint>& outer, const PixelRect& r, Rgba top,
            Rgba bottom, float innerAlpha, float outerAlpha);
  void Fan(const std::vector<SDL_FPoint>& outline, const PixelRect& r, Rgba top, Rgba bottom);
  SDL_Renderer* renderer_;
  Copies copies_;
  std::unique_ptr<ShapeCache> shapes_;
  int width_ = 0, height_ = 0;
  float scale_ = 0;
  std::optional<SDL_Rect> clip_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace window
