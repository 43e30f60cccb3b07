#include "app/window/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace window {

namespace {

constexpr float kPi = 3.14159265358979f;

// A vertical gradient; a colour for every height.
struct Gradient {
  float y0 = 0, h = 1;
  Rgba top, bottom;
  SDL_Color At(float y, float alphaScale) const {
    const float t = h > 0 ? std::clamp((y - y0) / h, 0.0f, 1.0f) : 0.0f;
    auto mix = [t](std::uint8_t a, std::uint8_t b) {
      return static_cast<Uint8>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t));
    };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b),
            static_cast<Uint8>(std::lround(static_cast<float>(mix(top.a, bottom.a)) * alphaScale))};
  }
};

int Segments(float radius) { return std::clamp(static_cast<int>(radius / 2.5f) + 2, 2, 14); }

bool Drawable(const PixelRect& r) { return r.w > 0 && r.h > 0 && std::isfinite(r.x + r.y + r.w + r.h); }

// The inside of a plain rectangle: the pixels whose centres lie in it, as
// triangles would cover them, filled row by row (one rectangle for a flat
// colour). The software renderer fills rectangles at the speed of memory;
// triangles it fills pixel by pixel over their bounding boxes, which cost a
// full-screen gradient milliseconds a frame.
void FillRows(SDL_Renderer* renderer, const PixelRect& inside, const Gradient& g, SDL_BlendMode blend) {
  const int x0 = static_cast<int>(std::ceil(inside.x - 0.5f));
  const int x1 = static_cast<int>(std::ceil(inside.x + inside.w - 0.5f));
  const int y0 = static_cast<int>(std::ceil(inside.y - 0.5f));
  const int y1 = static_cast<int>(std::ceil(inside.y + inside.h - 0.5f));
  if (x1 <= x0 || y1 <= y0) return;
  const bool opaque = g.top.a == 255 && g.bottom.a == 255;
  const bool flat = g.top.r == g.bottom.r && g.top.g == g.bottom.g && g.top.b == g.bottom.b && g.top.a == g.bottom.a;
  if (opaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  for (int y = y0; y < y1;) {
    const int h = flat ? y1 - y0 : 1;
    const SDL_Color c = g.At(static_cast<float>(y) + 0.5f, 1);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    const SDL_Rect row{x0, y, x1 - x0, h};
    SDL_RenderFillRect(renderer, &row);
    y += h;
  }
  if (opaque) SDL_SetRenderDrawBlendMode(renderer, blend);
}

// A key's bytes for a float: the exact value, so a kept shape is the very
// one that would be drawn.
void Append(std::string& key, float v) {
  char bytes[sizeof v];
  std::memcpy(bytes, &v, sizeof v);
  key.append(bytes, sizeof v);
}
void Append(std::string& key, Rgba c) { key.append({static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b), static_cast<char>(c.a)}); }

SDL_Rect WholePixels(float x0, float y0, float x1, float y1) {
  x0 = std::ceil(x0), y0 = std::ceil(y0), x1 = std::floor(x1), y1 = std::floor(y1);
  if (!(x1 > x0 && y1 > y0)) return {0, 0, 0, 0};
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}
// Shapes larger than this many pixels, or placed this far out, are drawn directly.
constexpr float kLargestKept = 2048;
constexpr float kFarthestKept = 1 << 20;

}  // namespace

Painter::Painter(SDL_Renderer* renderer, SDL_BlendMode blend, KeepShapes keep) : renderer_(renderer), blend_(blend) {
  SDL_SetRenderDrawBlendMode(renderer_, blend_);
  if (keep != KeepShapes::Never && blend_ == SDL_BLENDMODE_BLEND) shapes_ = std::make_unique<ShapeCache>(renderer_, keep);
}

void Painter::BeginFrame(int width, int height, float scale) {
  if (!shapes_) return;
  if (width != width_ || height != height_ || scale != scale_) shapes_->Clear();
  width_ = width;
  height_ = height;
  scale_ = scale;
  shapes_->NextFrame();
}

bool Painter::DrawKept(Shape shape, const PixelRect& r, float radius, float blur, Rgba top, Rgba bottom,
                       const std::optional<Cover>& cover) {
  if (!shapes_) return false;
  if (!(r.w <= kLargestKept && r.h <= kLargestKept && std::abs(r.x) < kFarthestKept &&
        std::abs(r.y) < kFarthestKept && radius < kLargestKept && blur < kLargestKept)) {
    return false;
  }
  // The texture covers the shape and its soft edge on whole pixels; the
  // shape keeps its place within a pixel, so it comes out as if drawn in place.
  const float margin = std::ceil(std::max(blur / 2, 0.5f)) + 1;
  const float ox = std::floor(r.x) - margin, oy = std::floor(r.y) - margin;
  const PixelRect local{r.x - ox, r.y - oy, r.w, r.h};
  const int w = static_cast<int>(std::ceil(r.x + r.w + margin) - ox);
  const int h = static_cast<int>(std::ceil(r.y + r.h + margin) - oy);
  std::string key(1, static_cast<char>(shape));
  for (float v : {local.x, local.y, local.w, local.h, radius, blur}) Append(key, v);
  Append(key, top);
  Append(key, bottom);
  const bool opaque = top.a == 255 && bottom.a == 255;
  if (shape == Shape::Round && radius <= 0 && opaque && DrawStrip(key, local, ox, oy, w, h, top, bottom)) return true;
  const ShapeCache::Kept kept = shapes_->Get(key, w, h, [&](Painter& p) {
    if (shape == Shape::Round) {
      p.DrawRoundRect(local, radius, top, bottom);
    } else {
      p.DrawShadow(local, radius, blur, top);
    }
  });
  if (!kept) return false;
  const int x = static_cast<int>(ox), y = static_cast<int>(oy);
  if (shape == Shape::Round && opaque) {
    // An opaque shape is opaque but for its corners and edges: its middle is
    // copied without blending, which runs several times faster.
    CopyAround(kept, x, y, w, h, OpaqueInside(r, radius), true);
  } else if (cover) {
    // Under an opaque card only the rim of its shadow shows.
    CopyAround(kept, x, y, w, h, OpaqueInside(cover->rect, cover->radius), false);
  } else {
    CopyAround(kept, x, y, w, h, {}, false);
  }
  return true;
}

bool Painter::DrawStrip(const std::string& key, const PixelRect& local, float ox, float oy, int w, int h, Rgba top,
                        Rgba bottom) {
  // The columns that hold the left and right edges (the soft half pixel
  // either side and the margin), and the rows that hold the top and bottom
  // ones; every column between the edges is alike in the rows between them.
  const int left = static_cast<int>(std::ceil(local.x)) + 2;
  const int right = w - static_cast<int>(std::floor(local.x + local.w)) + 2;
  const Cross inside = OpaqueInside(local, 0);
  const int y0 = inside.rows.y, y1 = inside.rows.y + inside.rows.h;
  if (w <= left + right + 8 || inside.rows.h <= 0) return false;
  const auto strip = shapes_->GetStrip("n" + key, w, h, [&](Painter& p) { p.DrawRoundRect(local, 0, top, bottom); },
                                       left, right, y0, y1);
  if (!strip.middle) return false;
  const int x = static_cast<int>(ox), y = static_cast<int>(oy);
  auto copy = [&](SDL_Texture* texture, SDL_Rect to) { SDL_RenderCopy(renderer_, texture, nullptr, &to); };
  copy(strip.top, {x, y, w, y0});
  copy(strip.bottom, {x, y + y1, w, h - y1});
  copy(strip.left, {x, y + y0, left, y1 - y0});
  copy(strip.right, {x + w - right, y + y0, right, y1 - y0});
  copy(strip.middle, {x + left, y + y0, w - left - right, y1 - y0});
  return true;
}

void Painter::Clear(Rgba c) {
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

std::vector<SDL_FPoint> Painter::Outline(const PixelRect& r, float radius, float offset) const {
  const int n = Segments(radius);
  // The rectangle grown by offset, with its corners' radius grown alike.
  const float x0 = r.x - offset, y0 = r.y - offset, x1 = r.x + r.w + offset, y1 = r.y + r.h + offset;
  const float maxRadius = std::max(0.0f, std::min(x1 - x0, y1 - y0) / 2);
  const float rr = std::clamp(radius + offset, 0.0f, maxRadius);
  const SDL_FPoint centers[4] = {{x1 - rr, y0 + rr}, {x1 - rr, y1 - rr}, {x0 + rr, y1 - rr}, {x0 + rr, y0 + rr}};
  std::vector<SDL_FPoint> points;
  points.reserve(static_cast<std::size_t>(4 * (n + 1)));
  for (int corner = 0; corner < 4; ++corner) {
    const float start = -kPi / 2 + static_cast<float>(corner) * kPi / 2;
    for (int i = 0; i <= n; ++i) {
      const float a = start + (kPi / 2) * static_cast<float>(i) / static_cast<float>(n);
      points.push_back({centers[corner].x + rr * std::cos(a), centers[corner].y + rr * std::sin(a)});
    }
  }
  return points;
}

void Painter::Fan(const std::vector<SDL_FPoint>& outline, const PixelRect& r, Rgba top, Rgba bottom) {
  const Gradient g{r.y, r.h, top, bottom};
  vertices_.clear();
  indices_.clear();
  float cx = 0, cy = 0;
  for (const SDL_FPoint& p : outline) {
    cx += p.x;
    cy += p.y;
  }
  cx /= static_cast<float>(outline.size());
  cy /= static_cast<float>(outline.size());
  vertices_.push_back({{cx, cy}, g.At(cy, 1), {0, 0}});
  for (const SDL_FPoint& p : outline) vertices_.push_back({p, g.At(p.y, 1), {0, 0}});
  const int n = static_cast<int>(outline.size());
  for (int i = 0; i < n; ++i) {
    indices_.push_back(0);
    indices_.push_back(1 + i);
    indices_.push_back(1 + (i + 1) % n);
  }
  // An opaque shape needs no blending, and the software renderer then draws
  // it straight into the frame, not through a scratch surface the size of
  // each triangle's bounding box (the pixels come out the same).
  const bool opaque = top.a == 255 && bottom.a == 255;
  if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
  if (opaque) SDL_SetRenderDrawBlendMode(renderer_, blend_);
}

void Painter::Band(const std::vector<SDL_FPoint>& inner, const std::vector<SDL_FPoint>& outer, const PixelRect& r,
                   Rgba top, Rgba bottom, float innerAlpha, float outerAlpha) {
  const Gradient g{r.y, r.h, top, bottom};
  vertices_.clear();
  indices_.clear();
  const int n = static_cast<int>(std::min(inner.size(), outer.size()));
  for (int i = 0; i < n; ++i) {
    const SDL_FPoint a = inner[static_cast<std::size_t>(i)], b = outer[static_cast<std::size_t>(i)];
    vertices_.push_back({a, g.At(a.y, innerAlpha), {0, 0}});
    vertices_.push_back({b, g.At(b.y, outerAlpha), {0, 0}});
  }
  for (int i = 0; i < n; ++i) {
    const int a = 2 * i, b = 2 * ((i + 1) % n);
    indices_.insert(indices_.end(), {a, b, a + 1, b, b + 1, a + 1});
  }
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

void Painter::RoundRect(const PixelRect& r, float radius, Rgba top, Rgba bottom) {
  if (!Drawable(r)) return;
  // A see-through plain rectangle blends as fast as it is copied; every
  // other shape is kept.
  const bool opaque = top.a == 255 && bottom.a == 255;
  if ((radius > 0 || opaque) && DrawKept(Shape::Round, r, radius, 0, top, bottom)) return;
  DrawRoundRect(r, radius, top, bottom);
}

Painter::Cross Painter::OpaqueInside(const PixelRect& r, float radius) {
  const float k = std::max(0.0f, radius) + 1;
  return {WholePixels(r.x + 1, r.y + k, r.x + r.w - 1, r.y + r.h - k),
          WholePixels(r.x + k, r.y + 1, r.x + r.w - k, r.y + r.h - 1)};
}

void Painter::CopyAround(const ShapeCache::Kept& kept, int x, int y, int w, int h, const Cross& hole, bool fillHole) {
  auto copy = [&](int sx, int sy, int sw, int sh, SDL_BlendMode mode) {
    if (sw <= 0 || sh <= 0) return;
    const SDL_Rect src{sx, sy, sw, sh}, dst{x + sx, y + sy, sw, sh};
    SDL_SetTextureBlendMode(kept.texture, mode);
    ShapeCache::Copy(renderer_, kept, src, dst);
  };
  // Both arms of the cross in the texture's own pixels, within it.
  struct Span {
    int x0, x1, y0, y1;
  };
  auto local = [&](const SDL_Rect& r) {
    Span s{std::clamp(r.x - x, 0, w), std::clamp(r.x + r.w - x, 0, w), std::clamp(r.y - y, 0, h),
           std::clamp(r.y + r.h - y, 0, h)};
    if (s.x1 <= s.x0 || s.y1 <= s.y0) s = {0, 0, 0, 0};
    return s;
  };
  Span rows = local(hole.rows), columns = local(hole.columns);
  // A shape too narrow or too low for one arm has only the other.
  if (rows.y1 <= rows.y0) rows = columns;
  if (columns.y1 <= columns.y0) columns = rows;
  // Bands of rows from the top down, each with the columns of the hole in it.
  int cuts[] = {0, columns.y0, rows.y0, rows.y1, columns.y1, h};
  for (int i = 1; i < 6; ++i) cuts[i] = std::clamp(cuts[i], cuts[i - 1], h);
  for (int band = 0; band < 5; ++band) {
    const int y0 = cuts[band], y1 = cuts[band + 1];
    if (y1 <= y0) continue;
    int hx0 = 0, hx1 = 0;
    if (rows.y1 > rows.y0 && y0 >= rows.y0 && y1 <= rows.y1) {
      hx0 = rows.x0, hx1 = rows.x1;
    } else if (columns.y1 > columns.y0 && y0 >= columns.y0 && y1 <= columns.y1) {
      hx0 = columns.x0, hx1 = columns.x1;
    }
    if (hx1 <= hx0) {
      copy(0, y0, w, y1 - y0, SDL_BLENDMODE_BLEND);
      continue;
    }
    copy(0, y0, hx0, y1 - y0, SDL_BLENDMODE_BLEND);
    copy(hx1, y0, w - hx1, y1 - y0, SDL_BLENDMODE_BLEND);
    if (fillHole) copy(hx0, y0, hx1 - hx0, y1 - y0, SDL_BLENDMODE_NONE);
  }
  SDL_SetTextureBlendMode(kept.texture, SDL_BLENDMODE_BLEND);
}

void Painter::DrawRoundRect(const PixelRect& r, float radius, Rgba top, Rgba bottom) {
  // Small shapes get no soft edge: it would eat them.
  const float edge = std::min(0.5f, std::min(r.w, r.h) / 4);
  const auto inner = Outline(r, radius, -edge);
  if (radius <= 0) {
    FillRows(renderer_, {r.x + edge, r.y + edge, r.w - 2 * edge, r.h - 2 * edge}, Gradient{r.y, r.h, top, bottom}, blend_);
  } else {
    Fan(inner, r, top, bottom);
  }
  // The soft edge: full colour on the inside, nothing half a pixel outside.
  Band(inner, Outline(r, radius, edge), r, top, bottom, 1, 0);
}

void Painter::Shadow(const PixelRect& r, float radius, float blur, Rgba color, const std::optional<Cover>& cover) {
  if (!Drawable(r) || blur <= 0) return;
  if (DrawKept(Shape::Shadow, r, radius, blur, color, color, cover)) return;
  DrawShadow(r, radius, blur, color);
}

void Painter::DrawShadow(const PixelRect& r, float radius, float blur, Rgba color) {
  const auto inner = Outline(r, radius, -blur / 2);
  Fan(inner, r, color, color);
  Band(inner, Outline(r, radius, blur / 2), r, color, color, 1, 0);
}

void Painter::BorderedRoundRect(const PixelRect& r, float radius, float border, Rgba borderColor, Rgba fill) {
  // Two filled shapes rather than a ring of thin triangles: the software
  // renderer leaves no pinholes in them.
  RoundRect(r, radius, borderColor);
  const float b = std::max(0.0f, border);
  RoundRect({r.x + b, r.y + b, std::max(0.0f, r.w - 2 * b), std::max(0.0f, r.h - 2 * b)}, std::max(0.0f, radius - b),
            fill);
}

void Painter::Line(float x0, float y0, float x1, float y1, float width, Rgba color) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float len = std::sqrt(dx * dx + dy * dy);
  if (!(len > 0) || !(width > 0)) return;
  const float ux = dx / len, uy = dy / len;  // along the line
  const float nx = -uy, ny = ux;             // across it
  auto quad = [&](float half) {
    return std::vector<SDL_FPoint>{{x0 - ux * half + nx * half, y0 - uy * half + ny * half},
                                   {x1 + ux * half + nx * half, y1 + uy * half + ny * half},
                                   {x1 + ux * half - nx * half, y1 + uy * half - ny * half},
                                   {x0 - ux * half - nx * half, y0 - uy * half - ny * half}};
  };
  const auto inner = quad(std::max(0.0f, width / 2 - 0.5f));
  Fan(inner, {std::min(x0, x1), std::min(y0, y1), 1, 1}, color, color);
  Band(inner, quad(width / 2 + 0.5f), {0, 0, 1, 1}, color, color, 1, 0);
}

void Painter::Texture(SDL_Texture* texture, const PixelRect& dst, Rgba tint) {
  if (!texture || !Drawable(dst)) return;
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  const SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
  SDL_RenderCopyF(renderer_, texture, nullptr, &d);
}

void Painter::Clip(const std::optional<PixelRect>& r) {
  if (!r) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const int x = static_cast<int>(std::floor(r->x)), y = static_cast<int>(std::floor(r->y));
  const SDL_Rect clip{x, y, std::max(1, static_cast<int>(std::ceil(r->x + r->w)) - x),
                      std::max(1, static_cast<int>(std::ceil(r->y + r->h)) - y)};
  SDL_RenderSetClipRect(renderer_, &clip);
}

}  // namespace window
