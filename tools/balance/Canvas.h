#pragma once
// A picture of palette colours to draw charts on: lines, boxes, and text in
// the game's own font through SDL_ttf, written out as a PNG as the game writes its pictures.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace balance {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

class Canvas {
 public:
  // Throws std::runtime_error when the picture cannot be made or the game's
  // font is not installed (the message says how to install one).
  Canvas(int width, int height, const std::vector<Rgb>& palette, std::uint8_t background);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // The palette index at a point inside the picture.
  std::uint8_t At(int x, int y) const;

  // Points outside the picture are skipped.
  void Dot(int x, int y, std::uint8_t colour);
  void Box(int x, int y, int w, int h, std::uint8_t colour);
  // dash > 0 draws dash pixels on, dash off.
  void Line(int x0, int y0, int x1, int y1, std::uint8_t colour, int thickness = 1, int dash = 0);
  // Text whose capitals stand about 7 pixels high at scale 1, in bold above it.
  void Text(int x, int y, const std::string& text, std::uint8_t colour, int scale = 1);
  int TextWidth(const std::string& text, int scale = 1) const;

  // Returns an error text, or empty on success.
  std::string WritePng(const std::string& path) const;

 private:
  TTF_Font* FontFor(int scale) const;
  void Release();

  int width_, height_;
  SDL_Surface* surface_ = nullptr;
  TTF_Font* regular_ = nullptr;
  TTF_Font* bold_ = nullptr;
};

}  // namespace balance
