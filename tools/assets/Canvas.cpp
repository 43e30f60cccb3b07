/*
 * Builds shapes as point tests with a bounding box and paints them into a grid of float pixels.
 * Region makers such as Polygon return a closure plus its box, and Union, Intersect and Subtract
 * wrap two closures into one. FillGradient visits the pixels in a region's box, counts the sample
 * points inside and hands the share to Blend, which lays the colour over what is there. Paint
 * order therefore matters: later fills cover earlier ones. Pixels turns the premultiplied floats
 * into straight bytes, and SavePng passes those through an SDL surface to the PNG writer.
 */
#include "platform/sdl/png.h"
#include "tools/assets/Canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace assets {

namespace {
constexpr int kSamples = 4;  // per axis: 16 samples a pixel
constexpr float kPi = 3.14159265358979f;

Box Merge(Box a, Box b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
}  // namespace

Color Hex(unsigned rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

Region Circle(float cx, float cy, float r) { return Ellipse(cx, cy, r, r); }

// The offset is scaled by the radii, so the test is against a unit circle; both radii must be
// above zero because they divide.
Region Ellipse(float cx, float cy, float rx, float ry) {
  return {[=](float x, float y) {
            const float dx = (x - cx) / rx, dy = (y - cy) / ry;
            return dx * dx + dy * dy <= 1.0f;
          },
          {cx - rx, cy - ry, cx + rx, cy + ry}};
}

Region RoundRect(float x, float y, float w, float h, float radius) {
  return {[=](float px, float py) {
            if (px < x || py < y || px > x + w || py > y + h) return false;
            // The nearest point of the rectangle shrunk by the radius. Away from the corners the
            // distance to it is at most the radius, so only corners get cut. The radius may not
            // exceed half the shorter side, or the clamp limits would cross.
            const float cx = std::clamp(px, x + radius, x + w - radius);
            const float cy = std::clamp(py, y + radius, y + h - radius);
            const float dx = px - cx, dy = py - cy;
            return dx * dx + dy * dy <= radius * radius;
          },
          {x, y, x + w, y + h}};
}

Region Capsule(float ax, float ay, float bx, float by, float radius) {
  return {[=](float x, float y) {
            const float vx = bx - ax, vy = by - ay;
            const float len2 = vx * vx + vy * vy;
            // Position of the point's projection along the line, 0 at a and 1 at b. Clamping it
            // gives the round ends, and a line of zero length becomes a circle instead of dividing
            // by zero.
            float t = len2 > 0 ? ((x - ax) * vx + (y - ay) * vy) / len2 : 0;
            t = std::clamp(t, 0.0f, 1.0f);
            const float dx = x - (ax + t * vx), dy = y - (ay + t * vy);
            return dx * dx + dy * dy <= radius * radius;
          },
          {std::min(ax, bx) - radius, std::min(ay, by) - radius, std::max(ax, bx) + radius,
           std::max(ay, by) + radius}};
}

Region Polygon(std::vector<std::pair<float, float>> points) {
  // Starts inside out so that the first corner replaces all four limits. The box must be finished
  // before the corners are moved into the closure.
  Box box{1e9f, 1e9f, -1e9f, -1e9f};
  for (auto [x, y] : points) box = Merge(box, {x, y, x, y});
  return {[points = std::move(points)](float x, float y) {
            bool in = false;
            for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
              auto [xi, yi] = points[i];
              auto [xj, yj] = points[j];
              // Flips for each edge crossed by a ray going right. The uneven comparison counts a
              // shared corner once and skips level edges, which would otherwise divide by zero.
              if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
            }
            return in;
          },
          box};
}

Region Arc(float cx, float cy, float r, float width, float a0, float a1) {
  const float outer = r + width / 2;
  return {[=](float x, float y) {
            const float dx = x - cx, dy = y - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < r - width / 2 || d > outer) return false;
            float a = std::atan2(dy, dx);
            // atan2 gives -pi to pi, so an arc from pi to 2 pi needs a turn added: straight up is
            // -pi/2 and becomes 3 pi/2. Only one turn is added, so a0 should lie within -pi to pi.
            if (a < a0) a += 2 * kPi;
            return a >= a0 && a <= a1;
          },
          {cx - outer, cy - outer, cx + outer, cy + outer}};
}

// Samples are counted for both shapes together. Two shapes that each cover half a pixel along a
// shared edge give full coverage here, but 0.75 when filled one after the other.
Region Union(Region a, Region b) {
  Box box = Merge(a.bounds, b.bounds);
  return {[a = std::move(a.inside), b = std::move(b.inside)](float x, float y) { return a(x, y) || b(x, y); }, box};
}

Region Intersect(Region a, Region b) {
  // The overlap of the boxes also sets the gradient's span: 0.72 to 1.32 cut by 0 to 1 leaves 0.72
  // to 1.
  Box box{std::max(a.bounds.x0, b.bounds.x0), std::max(a.bounds.y0, b.bounds.y0), std::min(a.bounds.x1, b.bounds.x1),
          std::min(a.bounds.y1, b.bounds.y1)};
  return {[a = std::move(a.inside), b = std::move(b.inside)](float x, float y) { return a(x, y) && b(x, y); }, box};
}

Region Subtract(Region a, Region b) {
  Box box = a.bounds;
  return {[a = std::move(a.inside), b = std::move(b.inside)](float x, float y) { return a(x, y) && !b(x, y); }, box};
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
  // Color's default alpha is 1, so without this the canvas would start as opaque black.
  for (Color& c : pixels_) c = {0, 0, 0, 0};
}

void Canvas::Blend(int px, int py, Color c, float coverage) {
  Color& d = pixels_[static_cast<std::size_t>(py) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(px)];
  // Opacity and coverage multiply, and the result premultiplies the colour. The caller keeps px
  // and py inside the canvas.
  const float a = c.a * coverage;
  d.r = c.r * a + d.r * (1 - a);
  d.g = c.g * a + d.g * (1 - a);
  d.b = c.b * a + d.b * (1 - a);
  d.a = a + d.a * (1 - a);
}

void Canvas::Fill(const Region& region, Color color) { FillGradient(region, color, color); }

void Canvas::FillGradient(const Region& region, Color top, Color bottom) {
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  const int x0 = std::max(0, static_cast<int>(std::floor(region.bounds.x0 * w)));
  const int y0 = std::max(0, static_cast<int>(std::floor(region.bounds.y0 * h)));
  const int x1 = std::min(width_, static_cast<int>(std::ceil(region.bounds.x1 * w)) + 1);
  const int y1 = std::min(height_, static_cast<int>(std::ceil(region.bounds.y1 * h)) + 1);
  // Keeps the division below valid for a region with no height.
  const float span = std::max(1e-6f, region.bounds.y1 - region.bounds.y0);
  for (int py = y0; py < y1; ++py) {
    // Taken at the row's centre: on 4 rows over a full-height box, t runs 0.125, 0.375, 0.625,
    // 0.875.
    const float t = std::clamp(((static_cast<float>(py) + 0.5f) / h - region.bounds.y0) / span, 0.0f, 1.0f);
    const Color c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                  top.a + (bottom.a - top.a) * t};
    for (int px = x0; px < x1; ++px) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const float x = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) / w;
          const float y = (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) / h;
          if (region.inside(x, y)) ++hits;
        }
      }
      if (hits > 0) Blend(px, py, c, static_cast<float>(hits) / (kSamples * kSamples));
    }
  }
}

std::vector<unsigned char> Canvas::Pixels() const {
  std::vector<unsigned char> out;
  out.reserve(pixels_.size() * 4);
  auto byte = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (const Color& c : pixels_) {
    const float a = c.a;
    // Undoes the premultiplying; a clear pixel has no colour to recover and is written as zeros.
    // White at half coverage is stored as 0.5 with alpha 0.5 and comes out as 255 with alpha 128.
    out.push_back(byte(a > 0 ? c.r / a : 0));
    out.push_back(byte(a > 0 ? c.g / a : 0));
    out.push_back(byte(a > 0 ? c.b / a : 0));
    out.push_back(byte(a));
  }
  return out;
}

std::string Canvas::SavePng(const std::string& file) const {
  std::vector<unsigned char> pixels = Pixels();
  // The surface borrows the bytes rather than copying them, so the vector has to outlive it.
  // RGBA32 means R, G, B, A in memory order on any machine.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width_, height_, 32, width_ * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
  if (!surface) return std::string("cannot make a picture surface: ") + SDL_GetError();
  std::string error = platform::sdl::SavePng(*surface, file);
  SDL_FreeSurface(surface);
  return error;
}

}  // namespace assets
