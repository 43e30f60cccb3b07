#include "app/window/ShapeRaster.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace window {

namespace {

// The shape measured from its middle: half its width and height, and its
// corners' radius, no more than half its shorter side.
struct Centred {
  float cx, cy, hw, hh, radius, soft;
  // A plain rectangle's pixels are covered by the share of them that it
  // covers across times the share down: exactly the part of each pixel
  // inside it, when its edge fades over one pixel. A rounded one fades with
  // the distance to its edge, which is that share too along its sides.
  bool plain;
  Centred(const RoundShape& s, float fade)
      : cx(s.rect.x + s.rect.w / 2), cy(s.rect.y + s.rect.h / 2), hw(s.rect.w / 2), hh(s.rect.h / 2),
        radius(std::isfinite(s.radius) ? std::clamp(s.radius, 0.0f, std::min(hw, hh)) : 0.0f), soft(fade),
        plain(radius <= 0) {}

  float Ramp(float d) const { return std::clamp((soft - d) / (2 * soft), 0.0f, 1.0f); }

  // How much of a point's colour shows, given how far it lies across (u)
  // and down (v) from the middle.
  float Cover(float u, float v) const {
    if (plain) return Ramp(u - hw) * Ramp(v - hh);
    const float qx = u - (hw - radius), qy = v - (hh - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return Ramp(std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius);
  }

  // Half the width, `v` below or above the middle, of the outline moved out
  // by `level` pixels (in, when negative): the points there are `level` from
  // the edge (for a plain one, from both its sides). Negative when that row
  // misses the outline.
  float HalfWidth(float level, float v) const {
    const float a = hw + level, b = hh + level, k = plain ? 0.0f : std::max(radius + level, 0.0f);
    if (a <= 0 || b <= 0 || v > b) return -1;
    if (v <= b - k) return a;
    const float dy = v - (b - k);
    return a - k + std::sqrt(std::max(0.0f, k * k - dy * dy));
  }
};

std::uint8_t Mix(std::uint8_t a, std::uint8_t b, float t) {
  return static_cast<std::uint8_t>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t));
}

}  // namespace

RoundShape FilledShape(const PixelRect& r, float radius, Rgba top, Rgba bottom) {
  return {r, radius, std::min(0.5f, std::min(r.w, r.h) / 4), top, bottom};
}

RoundShape ShadowShape(const PixelRect& r, float radius, float blur, Rgba color) {
  return {r, radius, blur / 2, color, color};
}

void PaintShape(const RoundShape& shape, const SDL_Rect& area, void* pixels, int pitch) {
  // A fade wider than any output is as good as infinitely wide, and keeps
  // the numbers finite.
  const float soft = std::isfinite(shape.soft) ? std::clamp(shape.soft, 1e-3f, 1e6f) : 1e6f;
  const Centred c(shape, soft);
  const PixelRect& r = shape.rect;
  const bool flat = shape.top.r == shape.bottom.r && shape.top.g == shape.bottom.g && shape.top.b == shape.bottom.b &&
                    shape.top.a == shape.bottom.a;
  // Rows between the corners, where the edge runs straight down, are alike
  // in a shape of one colour once they are clear of the top and bottom
  // edges' fade: each is the row above it again.
  const float straight = c.hh - c.radius, alike = c.hh - std::max(c.radius, soft);
  const Uint32* rowAbove = nullptr;
  for (int j = 0; j < area.h; ++j) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(j) * pitch);
    const float py = static_cast<float>(area.y + j) + 0.5f, v = std::abs(py - c.cy);
    if (flat && rowAbove && v <= alike) {
      std::copy(rowAbove, rowAbove + area.w, row);
      continue;
    }
    rowAbove = flat && v <= alike ? row : nullptr;
    std::fill(row, row + area.w, 0u);
    const float outer = c.HalfWidth(soft, v);
    if (outer < 0) continue;
    // The row's colour: the gradient at the pixels' middle.
    const float t = r.h > 0 ? std::clamp((py - r.y) / r.h, 0.0f, 1.0f) : 0.0f;
    const Uint32 rgb = static_cast<Uint32>(Mix(shape.top.r, shape.bottom.r, t)) << 16 |
                       static_cast<Uint32>(Mix(shape.top.g, shape.bottom.g, t)) << 8 | Mix(shape.top.b, shape.bottom.b, t);
    const float alpha = Mix(shape.top.a, shape.bottom.a, t);
    auto pixel = [&](float cover) { return static_cast<Uint32>(alpha * cover + 0.5f) << 24 | rgb; };
    // The columns the row touches, and those in it that are alike: at full
    // colour inside, or (above and below the straight sides) as far from
    // the edge as the row is. Only the rest are worked out one by one.
    // A column of the area, from one just left of it to one just right of
    // it, for a whole number of pixels worked out in floats (a shape may lie
    // far beyond the area).
    auto column = [&](float whole) {
      const float x = whole - static_cast<float>(area.x);
      if (!(x > -1)) return -1;
      if (!(x < static_cast<float>(area.w))) return area.w;
      return static_cast<int>(x);
    };
    auto firstFrom = [&](float x) { return std::max(0, column(std::ceil(x - 0.5f))); };
    auto lastTo = [&](float x) { return std::min(area.w - 1, column(std::floor(x - 0.5f))); };
    const int first = std::max(0, column(std::floor(c.cx - outer - 0.5f)) + 1);
    const int last = lastTo(c.cx + outer);
    const float inner = c.HalfWidth(-soft, v);
    int sameFirst = last + 1, sameLast = last;
    Uint32 same = 0;
    if (inner >= 0) {
      sameFirst = firstFrom(c.cx - inner), sameLast = lastTo(c.cx + inner);
      same = static_cast<Uint32>(alpha) << 24 | rgb;
    } else if (v > straight) {
      // Where the row's share across is whole, or its corners' curve ends.
      const float across = c.plain ? c.hw - soft : c.hw - c.radius;
      sameFirst = firstFrom(c.cx - across), sameLast = lastTo(c.cx + across);
      same = pixel(c.Cover(0, v));
    }
    sameFirst = std::max(sameFirst, first), sameLast = std::min(sameLast, last);
    for (int i = first; i <= last; ++i) {
      if (i == sameFirst && sameFirst <= sameLast) {
        std::fill(row + i, row + sameLast + 1, same);
        i = sameLast;
        continue;
      }
      const float px = static_cast<float>(area.x + i) + 0.5f;
      row[i] = pixel(c.Cover(std::abs(px - c.cx), v));
    }
  }
}

SDL_Texture* PaintedTexture(SDL_Renderer* renderer, const RoundShape& shape, const SDL_Rect& area, Uint32 format) {
  if (area.w <= 0 || area.h <= 0) return nullptr;
  SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, area.w, area.h);
  if (!texture) return nullptr;
  std::vector<Uint32> pixels(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
  const int pitch = area.w * 4;
  PaintShape(shape, area, pixels.data(), pitch);
  int result = 0;
  if (format == SDL_PIXELFORMAT_ARGB8888) {
    result = SDL_UpdateTexture(texture, nullptr, pixels.data(), pitch);
  } else {
    const int convertedPitch = area.w * SDL_BYTESPERPIXEL(format);
    std::vector<Uint8> converted(static_cast<std::size_t>(convertedPitch) * static_cast<std::size_t>(area.h));
    result = SDL_ConvertPixels(area.w, area.h, SDL_PIXELFORMAT_ARGB8888, pixels.data(), pitch, format,
                               converted.data(), convertedPitch);
    if (result == 0) result = SDL_UpdateTexture(texture, nullptr, converted.data(), convertedPitch);
  }
  if (result != 0) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

}  // namespace window
