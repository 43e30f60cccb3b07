#include "app/window/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace window {

namespace {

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

// A whole pixel for a float, kept far inside what an int holds: a shape
// may lie far beyond the output.
int Whole(float v) { return std::isfinite(v) ? static_cast<int>(std::clamp(v, -16777216.0f, 16777216.0f)) : 0; }

bool Drawable(const PixelRect& r) { return r.w > 0 && r.h > 0 && std::isfinite(r.x + r.y + r.w + r.h); }

// The inside of a plain rectangle: the pixels whose centres lie in it,
// filled row by row, one rectangle for each run of rows of one colour (the
// software renderer fills rectangles at the speed of memory). `dx`, `dy`:
// whole pixels the rows are moved by on the output; only those within
// `shows` (on the output) are filled.
void FillRows(SDL_Renderer* renderer, const PixelRect& inside, const Gradient& g, int dx, int dy,
              const SDL_Rect& shows) {
  const int x0 = std::max(Whole(std::ceil(inside.x - 0.5f)), shows.x - dx);
  const int x1 = std::min(Whole(std::ceil(inside.x + inside.w - 0.5f)), shows.x + shows.w - dx);
  const int y0 = std::max(Whole(std::ceil(inside.y - 0.5f)), shows.y - dy);
  const int y1 = std::min(Whole(std::ceil(inside.y + inside.h - 0.5f)), shows.y + shows.h - dy);
  if (x1 <= x0 || y1 <= y0) return;
  const bool opaque = g.top.a == 255 && g.bottom.a == 255;
  if (opaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
  // A gentle gradient keeps each colour for many rows: one fill for them all.
  for (int y = y0; y < y1;) {
    const SDL_Color c = g.At(static_cast<float>(y) + 0.5f, 1);
    int h = 1;
    while (y + h < y1 && same(g.At(static_cast<float>(y + h) + 0.5f, 1), c)) ++h;
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    const SDL_Rect rows{x0 + dx, y + dy, x1 - x0, h};
    SDL_RenderFillRect(renderer, &rows);
    y += h;
  }
  if (opaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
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
// Rows of a shape painted for one frame at a time (see DrawShape).
constexpr int kPaintedBandRows = 32;

Copies CopiesFor(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return Copies::ForSoftware;
  return (info.flags & SDL_RENDERER_ACCELERATED) != 0 ? Copies::ForAccelerated : Copies::ForSoftware;
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, KeepShapes keep, std::optional<Copies> copies)
    : renderer_(renderer), copies_(copies.value_or(CopiesFor(renderer))) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (keep != KeepShapes::Never) shapes_ = std::make_unique<ShapeCache>(renderer_, keep, copies_ == Copies::ForSoftware);
}

void Painter::BeginFrame(int width, int height, float scale) {
  if (shapes_ && (width != width_ || height != height_ || scale != scale_)) shapes_->Clear();
  width_ = width;
  height_ = height;
  scale_ = scale;
  if (shapes_) shapes_->NextFrame();
}

void Painter::DrawShape(Shape kind, const RoundShape& shape, const std::optional<Cover>& cover) {
  const PixelRect& r = shape.rect;
  // The texture covers the shape and its soft edge on whole pixels; the
  // shape keeps its place within a pixel, so it comes out as if painted in place.
  const float margin = std::ceil(std::max(shape.soft, 0.5f)) + 1;
  const bool keepable = shapes_ && r.w <= kLargestKept && r.h <= kLargestKept && std::abs(r.x) < kFarthestKept &&
                        std::abs(r.y) < kFarthestKept && shape.radius < kLargestKept && shape.soft < kLargestKept;
  // A shape far out is painted where it lies, only as far as it shows.
  const float ox = keepable ? std::floor(r.x) - margin : 0, oy = keepable ? std::floor(r.y) - margin : 0;
  RoundShape local = shape;
  local.rect = {r.x - ox, r.y - oy, r.w, r.h};
  const float right = std::ceil(r.x + r.w + margin), bottom = std::ceil(r.y + r.h + margin);
  const float left = std::floor(r.x) - margin, top = std::floor(r.y) - margin;
  const bool opaque = shape.top.a == 255 && shape.bottom.a == 255;
  // A see-through plain rectangle is kept for an accelerated renderer, which
  // would otherwise make textures for its edges at every frame.
  const bool plain = kind == Shape::Round && shape.radius <= 0 &&
                     (opaque || !keepable || copies_ == Copies::ForSoftware);
  if (plain) {
    if (!(opaque && keepable && DrawStrip(local, ox, oy, static_cast<int>(right - ox), static_cast<int>(bottom - oy)))) {
      DrawPlain(local, static_cast<int>(ox), static_cast<int>(oy), left, top, right, bottom);
    }
    return;
  }
  const Cross hole = kind == Shape::Round && opaque ? OpaqueInside(r, shape.radius)
                     : cover                        ? OpaqueInside(cover->rect, cover->radius)
                                                    : Cross{};
  const bool fillHole = kind == Shape::Round && opaque;
  if (keepable) {
    std::string key(1, static_cast<char>(kind));
    for (float v : {local.rect.x, local.rect.y, local.rect.w, local.rect.h, shape.radius, shape.soft}) Append(key, v);
    Append(key, shape.top);
    Append(key, shape.bottom);
    const int w = static_cast<int>(right - ox), h = static_cast<int>(bottom - oy);
    if (const ShapeCache::Kept kept = shapes_->Get(key, w, h, local)) {
      // An opaque shape is opaque but for its corners and edges: its middle
      // is copied without blending, which runs several times faster. Under
      // an opaque card only the rim of its shadow shows.
      CopyAround(kept, static_cast<int>(ox), static_cast<int>(oy), w, h, hole, fillHole);
      return;
    }
  }
  // Not kept: painted for this frame, as far as it shows.
  const SDL_Rect area = Showing(left, top, right, bottom);
  if (area.w <= 0 || area.h <= 0) return;
  // For the software renderer a band of rows at a time, so that a tall
  // shape never needs its whole pixels at once; the bands meet without a seam.
  const int band = copies_ == Copies::ForSoftware ? kPaintedBandRows : area.h;
  for (int y = area.y; y < area.y + area.h; y += band) {
    const int rows = std::min(band, area.y + area.h - y);
    const SDL_Rect inLocal{area.x - static_cast<int>(ox), y - static_cast<int>(oy), area.w, rows};
    if (SDL_Texture* texture = PaintedTexture(renderer_, local, inLocal)) {
      CopyAround(ShapeCache::Kept{texture}, area.x, y, area.w, rows, hole, fillHole);
      SDL_DestroyTexture(texture);
    }
  }
}

SDL_Rect Painter::Showing(float left, float top, float right, float bottom) const {
  int ow = width_, oh = height_;
  if (ow <= 0 || oh <= 0) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  float x0 = std::max(left, 0.0f), y0 = std::max(top, 0.0f);
  float x1 = std::min(right, static_cast<float>(ow)), y1 = std::min(bottom, static_cast<float>(oh));
  if (clip_) {
    x0 = std::max(x0, static_cast<float>(clip_->x));
    y0 = std::max(y0, static_cast<float>(clip_->y));
    x1 = std::min(x1, static_cast<float>(clip_->x + clip_->w));
    y1 = std::min(y1, static_cast<float>(clip_->y + clip_->h));
  }
  if (!(x1 > x0 && y1 > y0)) return {0, 0, 0, 0};
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

void Painter::DrawPlain(const RoundShape& local, int ox, int oy, float left, float top, float right, float bottom) {
  // The inside, whole pixels at full colour, is filled row by row; only the
  // rim around it, where the edges fade, is painted.
  const PixelRect& r = local.rect;
  const float e = local.soft;
  const PixelRect inside{r.x + e, r.y + e, r.w - 2 * e, r.h - 2 * e};
  const SDL_Rect box = Showing(left, top, right, bottom);
  if (box.w <= 0 || box.h <= 0) return;
  FillRows(renderer_, inside, Gradient{r.y, r.h, local.top, local.bottom}, ox, oy, box);
  const int ix0 = Whole(std::ceil(inside.x - 0.5f)) + ox, ix1 = Whole(std::ceil(inside.x + inside.w - 0.5f)) + ox;
  const int iy0 = Whole(std::ceil(inside.y - 0.5f)) + oy, iy1 = Whole(std::ceil(inside.y + inside.h - 0.5f)) + oy;
  const int bx1 = box.x + box.w, by1 = box.y + box.h;
  auto paint = [&](int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, box.x), y0 = std::max(y0, box.y), x1 = std::min(x1, bx1), y1 = std::min(y1, by1);
    if (x1 <= x0 || y1 <= y0) return;
    const SDL_Rect area{x0, y0, x1 - x0, y1 - y0};
    if (SDL_Texture* texture = PaintedTexture(renderer_, local, {x0 - ox, y0 - oy, area.w, area.h})) {
      SDL_RenderCopy(renderer_, texture, nullptr, &area);
      SDL_DestroyTexture(texture);
    }
  };
  if (ix1 <= ix0 || iy1 <= iy0) {
    paint(box.x, box.y, bx1, by1);
    return;
  }
  paint(box.x, box.y, bx1, iy0);
  paint(box.x, iy1, bx1, by1);
  paint(box.x, iy0, ix0, iy1);
  paint(ix1, iy0, bx1, iy1);
}

bool Painter::DrawStrip(const RoundShape& local, float ox, float oy, int w, int h) {
  // The columns that hold the left and right edges (the soft half pixel
  // either side and the margin), and the rows that hold the top and bottom
  // ones; every column between the edges is alike in the rows between them.
  const PixelRect& r = local.rect;
  const int left = static_cast<int>(std::ceil(r.x)) + 2;
  const int right = w - static_cast<int>(std::floor(r.x + r.w)) + 2;
  const Cross inside = OpaqueInside(r, 0);
  const int y0 = inside.rows.y, y1 = inside.rows.y + inside.rows.h;
  if (w <= left + right + 8 || inside.rows.h <= 0) return false;
  std::string key("n");
  for (float v : {r.x, r.y, r.w, r.h, local.soft}) Append(key, v);
  Append(key, local.top);
  Append(key, local.bottom);
  const auto strip = shapes_->GetStrip(key, w, h, local, left, right, y0, y1);
  if (!strip.middle) return false;
  const int x = static_cast<int>(ox), y = static_cast<int>(oy);
  auto copy = [&](SDL_Texture* texture, SDL_Rect to) {
    // A piece wholly outside the clip shows nothing: it is not handed to the renderer.
    if (clip_ && !SDL_HasIntersection(&to, &*clip_)) return;
    SDL_RenderCopy(renderer_, texture, nullptr, &to);
  };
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
  if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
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
  DrawShape(Shape::Round, FilledShape(r, radius, top, bottom));
}

Painter::Cross Painter::OpaqueInside(const PixelRect& r, float radius) {
  const float k = std::max(0.0f, radius) + 1;
  return {WholePixels(r.x + 1, r.y + k, r.x + r.w - 1, r.y + r.h - k),
          WholePixels(r.x + k, r.y + 1, r.x + r.w - k, r.y + r.h - 1)};
}

void Painter::CopyAround(const ShapeCache::Kept& kept, int x, int y, int w, int h, const Cross& hole, bool fillHole) {
  const bool accelerated = copies_ == Copies::ForAccelerated;
  auto copy = [&](int sx, int sy, int sw, int sh, SDL_BlendMode mode) {
    if (sw <= 0 || sh <= 0) return;
    const SDL_Rect src{sx, sy, sw, sh}, dst{x + sx, y + sy, sw, sh};
    SDL_SetTextureBlendMode(kept.texture, mode);
    ShapeCache::Copy(renderer_, kept, src, dst, accelerated);
  };
  // Blending an opaque pixel puts down that very pixel, and what an opaque
  // card covers is painted over: one copy shows what the pieces show.
  if (accelerated) {
    copy(0, 0, w, h, SDL_BLENDMODE_BLEND);
    return;
  }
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

void Painter::Shadow(const PixelRect& r, float radius, float blur, Rgba color, const std::optional<Cover>& cover) {
  if (!Drawable(r) || !(blur > 0)) return;
  DrawShape(Shape::Shadow, ShadowShape(r, radius, blur, color), cover);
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
  clip_ = std::nullopt;
  if (!r) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const int x = static_cast<int>(std::floor(r->x)), y = static_cast<int>(std::floor(r->y));
  const SDL_Rect clip{x, y, std::max(1, static_cast<int>(std::ceil(r->x + r->w)) - x),
                      std::max(1, static_cast<int>(std::ceil(r->y + r->h)) - y)};
  SDL_RenderSetClipRect(renderer_, &clip);
  clip_ = clip;
}

}  // namespace window
