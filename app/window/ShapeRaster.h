#pragma once
// Rounded rectangles and their soft shadows painted straight into pixels,
// row by row: a row's middle is one colour, and only the pixels of its soft
// edges are worked out one by one, from their distance to the shape's edge.
// SDL's software renderer fills a triangle over its whole bounding box (and
// a blended one through a scratch picture of that size), which made drawing
// a screen of cards the first time cost several times drawing it again.
#include <SDL.h>

#include <cstdint>

#include "app/window/Theme.h"
#include "app/window/View.h"

namespace window {

// A rounded rectangle, filled with a vertical gradient over `rect`, whose
// edge fades out over `2 * soft` pixels: full colour `soft` inside the
// edge, nothing `soft` outside it, linearly between. A card's edge fades
// over one pixel; a shadow is the same shape faded over its blur.
struct RoundShape {
  PixelRect rect;
  float radius = 0;
  float soft = 0.5f;
  Rgba top, bottom;
};

// The shape a rounded rectangle's fill is: small shapes get a narrower soft
// edge, which would otherwise eat them.
RoundShape FilledShape(const PixelRect& r, float radius, Rgba top, Rgba bottom);
// A soft shadow fading out over `blur` pixels, half inside the rectangle's
// edge and half outside it.
RoundShape ShadowShape(const PixelRect& r, float radius, float blur, Rgba color);

// Paints the pixels of `area` (in the coordinates the shape is given in)
// as ARGB8888 colours, not premultiplied: each pixel holds the shape's own
// colour and opacity, transparent black outside it. `pixels` is the top left
// of the area, `pitch` the bytes from one row to the next.
void PaintShape(const RoundShape& shape, const SDL_Rect& area, void* pixels, int pitch);

// A texture of `format` holding `area` of the shape painted, for copying
// with blending; null when SDL cannot make it.
SDL_Texture* PaintedTexture(SDL_Renderer* renderer, const RoundShape& shape, const SDL_Rect& area,
                            Uint32 format = SDL_PIXELFORMAT_ARGB8888);

}  // namespace window
