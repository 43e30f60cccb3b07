#include "tools/assets/AppIcon.h"

#include <cstdio>
#include <vector>

namespace assets {

namespace {

// One shape of the icon in the unit square, filled with a vertical gradient
// from top to bottom (the same colour twice for a plain fill).
struct Piece {
  enum class Kind { RoundRect, Circle, Polygon };
  Kind kind;
  std::vector<float> numbers;  // x y w h radius; cx cy r; or the corners x y x y ...
  unsigned top, bottom;
  float alpha;
};

const std::vector<Piece>& Pieces() {
  using Kind = Piece::Kind;
  static const std::vector<Piece> pieces = {
      {Kind::RoundRect, {0, 0, 1, 1, 0.22f}, 0x6366f1, 0x7c3aed, 1},
      // The heart: two round lobes over a triangle.
      {Kind::Circle, {0.37f, 0.4f, 0.15f}, 0xfb7185, 0xfb7185, 1},
      {Kind::Circle, {0.63f, 0.4f, 0.15f}, 0xfb7185, 0xfb7185, 1},
      {Kind::Polygon, {0.232f, 0.47f, 0.768f, 0.47f, 0.5f, 0.8f}, 0xfb7185, 0xfb7185, 1},
      // A highlight on the left lobe.
      {Kind::Circle, {0.34f, 0.36f, 0.045f}, 0xffffff, 0xffffff, 0.7f},
  };
  return pieces;
}

Region RegionOf(const Piece& p) {
  const auto& n = p.numbers;
  switch (p.kind) {
    case Piece::Kind::RoundRect:
      return RoundRect(n[0], n[1], n[2], n[3], n[4]);
    case Piece::Kind::Circle:
      return Circle(n[0], n[1], n[2]);
    case Piece::Kind::Polygon:
      break;
  }
  std::vector<std::pair<float, float>> corners;
  for (std::size_t i = 0; i + 1 < n.size(); i += 2) corners.emplace_back(n[i], n[i + 1]);
  return Polygon(corners);
}

// The SVG is drawn on a 512-unit square, the largest PNG's pixels.
constexpr float kSvgSize = 512;

std::string Number(float unit) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", unit * kSvgSize);
  return text;
}

std::string HexColor(unsigned rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", rgb & 0xffffffu);
  return text;
}

std::string SvgShape(const Piece& p, const std::string& fill) {
  const auto& n = p.numbers;
  const std::string paint = " fill=\"" + fill + "\"" +
                            (p.alpha < 1 ? " fill-opacity=\"" + std::to_string(p.alpha).substr(0, 4) + "\"" : "");
  switch (p.kind) {
    case Piece::Kind::RoundRect:
      return "<rect x=\"" + Number(n[0]) + "\" y=\"" + Number(n[1]) + "\" width=\"" + Number(n[2]) + "\" height=\"" +
             Number(n[3]) + "\" rx=\"" + Number(n[4]) + "\"" + paint + "/>";
    case Piece::Kind::Circle:
      return "<circle cx=\"" + Number(n[0]) + "\" cy=\"" + Number(n[1]) + "\" r=\"" + Number(n[2]) + "\"" + paint + "/>";
    case Piece::Kind::Polygon:
      break;
  }
  std::string points;
  for (std::size_t i = 0; i + 1 < n.size(); i += 2) {
    points += (points.empty() ? "" : " ") + Number(n[i]) + "," + Number(n[i + 1]);
  }
  return "<polygon points=\"" + points + "\"" + paint + "/>";
}

}  // namespace

void DrawAppIcon(Canvas& canvas) {
  for (const Piece& p : Pieces()) canvas.FillGradient(RegionOf(p), Hex(p.top, p.alpha), Hex(p.bottom, p.alpha));
}

std::string AppIconSvg() {
  const std::string size = Number(1);
  std::string defs, shapes;
  int gradients = 0;
  for (const Piece& p : Pieces()) {
    std::string fill = HexColor(p.top);
    if (p.top != p.bottom) {
      const std::string id = "g" + std::to_string(++gradients);
      defs += "<linearGradient id=\"" + id + "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"" +
              HexColor(p.top) + "\"/><stop offset=\"1\" stop-color=\"" + HexColor(p.bottom) + "\"/></linearGradient>\n";
      fill = "url(#" + id + ")";
    }
    shapes += "  " + SvgShape(p, fill) + "\n";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + size +
         "\" height=\"" + size + "\" viewBox=\"0 0 " + size + " " + size + "\">\n" +
         (defs.empty() ? "" : "<defs>\n" + defs + "</defs>\n") + shapes + "</svg>\n";
}

}  // namespace assets
