#include "app/window/Painter.h"

#include <algorithm>
#include <cmath>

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
void FillRows(SDL_Renderer* renderer, const PixelRect& inside, const Gradient& g) {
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
  if (opaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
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
  // Small shapes get no soft edge: it would eat them.
  const float edge = std::min(0.5f, std::min(r.w, r.h) / 4);
  const auto inner = Outline(r, radius, -edge);
  if (radius <= 0) {
    FillRows(renderer_, {r.x + edge, r.y + edge, r.w - 2 * edge, r.h - 2 * edge}, Gradient{r.y, r.h, top, bottom});
  } else {
    Fan(inner, r, top, bottom);
  }
  // The soft edge: full colour on the inside, nothing half a pixel outside.
  Band(inner, Outline(r, radius, edge), r, top, bottom, 1, 0);
}

void Painter::Shadow(const PixelRect& r, float radius, float blur, Rgba color) {
  if (!Drawable(r) || blur <= 0) return;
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
