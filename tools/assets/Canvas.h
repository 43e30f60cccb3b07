#pragma once
// A small anti-aliased painter for the game's generated pictures. Shapes are
// tests "is this point inside?" in a unit square (0..1 on both axes), so a
// picture can be drawn at any size; every pixel is sampled on a grid to give
// soft edges.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace assets {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
};
// #rrggbb with an optional opacity.
Color Hex(unsigned rgb, float alpha = 1.0f);

// A region of the unit square.
using Shape = std::function<bool(float x, float y)>;

struct Box {
  float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
};

struct Region {
  Shape inside;
  Box bounds;  // nothing of the shape lies outside it
};

Region Circle(float cx, float cy, float r);
Region Ellipse(float cx, float cy, float rx, float ry);
Region RoundRect(float x, float y, float w, float h, float radius);
// A thick line with round ends.
Region Capsule(float ax, float ay, float bx, float by, float radius);
// A polygon by its corners, filled by the even-odd rule.
Region Polygon(std::vector<std::pair<float, float>> points);
// A ring between two radii, limited to angles a0..a1 (radians, clockwise from +x, y down).
Region Arc(float cx, float cy, float r, float width, float a0, float a1);
Region Union(Region a, Region b);
Region Intersect(Region a, Region b);
Region Subtract(Region a, Region b);

class Canvas {
 public:
  Canvas(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // Paints a region over what is there, with anti-aliased edges.
  void Fill(const Region& region, Color color);
  // A vertical gradient from top to bottom colour, inside a region.
  void FillGradient(const Region& region, Color top, Color bottom);

  // Straight (not premultiplied) 8-bit RGBA, row by row.
  std::vector<unsigned char> Pixels() const;
  // Writes the picture as PNG; returns an error text or empty.
  std::string SavePng(const std::string& file) const;

 private:
  void Blend(int px, int py, Color c, float coverage);
  int width_, height_;
  std::vector<Color> pixels_;  // premultiplied
};

}  // namespace assets
