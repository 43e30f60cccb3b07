#pragma once
// A picture of palette indices to draw charts on: lines, boxes and text in
// a built-in 5x7 pixel font (capitals, digits and a little punctuation; small
// letters are drawn as capitals).
#include <cstdint>
#include <string>
#include <vector>

namespace balance {

class Canvas {
 public:
  Canvas(int width, int height, std::uint8_t background);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::uint8_t At(int x, int y) const;

  // Points outside the picture are skipped.
  void Dot(int x, int y, std::uint8_t colour);
  void Box(int x, int y, int w, int h, std::uint8_t colour);
  // dash > 0 draws dash pixels on, dash off.
  void Line(int x0, int y0, int x1, int y1, std::uint8_t colour, int thickness = 1, int dash = 0);
  // scale 1 is 5x7 pixels a glyph, with a pixel between glyphs.
  void Text(int x, int y, const std::string& text, std::uint8_t colour, int scale = 1);
  static int TextWidth(const std::string& text, int scale = 1);

 private:
  int width_, height_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace balance
