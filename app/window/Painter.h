#pragma once
// Drawing primitives on an SDL renderer, in output pixels: rounded
// rectangles with soft (anti-aliased) edges and vertical gradients, soft
// shadows, rings, thick lines and tinted textures. Everything is triangles
// through SDL_RenderGeometry, so the software renderer draws exactly what a
// graphics card draws.
#include <SDL.h>

#include <optional>
#include <vector>

#include "app/window/Theme.h"
#include "app/window/View.h"

namespace window {

class Painter {
 public:
  explicit Painter(SDL_Renderer* renderer);

  void Clear(Rgba color);
  // A rounded rectangle filled with a vertical gradient from top to bottom.
  void RoundRect(const PixelRect& r, float radius, Rgba top, Rgba bottom);
  void RoundRect(const PixelRect& r, float radius, Rgba color) { RoundRect(r, radius, color, color); }
  // A soft shadow of a rounded rectangle, fading out over `blur` pixels.
  void Shadow(const PixelRect& r, float radius, float blur, Rgba color);
  // A rounded rectangle with a border `border` pixels wide inside r.
  void BorderedRoundRect(const PixelRect& r, float radius, float border, Rgba borderColor, Rgba fill);
  // A thick line with soft edges.
  void Line(float x0, float y0, float x1, float y1, float width, Rgba color);
  // A texture drawn into dst, tinted (white leaves it as it is).
  void Texture(SDL_Texture* texture, const PixelRect& dst, Rgba tint = palette::kWhite);
  // Limits drawing to a rectangle, or lifts the limit.
  void Clip(const std::optional<PixelRect>& r);

  SDL_Renderer* sdl() const { return renderer_; }

 private:
  // Points around a rounded rectangle grown by `offset` (negative: shrunk).
  std::vector<SDL_FPoint> Outline(const PixelRect& r, float radius, float offset) const;
  // The strip between two outlines of the same number of points, coloured by
  // a vertical gradient over r, with the opacity going from inner to outer.
  void Band(const std::vector<SDL_FPoint>& inner, const std::vector<SDL_FPoint>& outer, const PixelRect& r, Rgba top,
            Rgba bottom, float innerAlpha, float outerAlpha);
  void Fan(const std::vector<SDL_FPoint>& outline, const PixelRect& r, Rgba top, Rgba bottom);
  SDL_Renderer* renderer_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace window
