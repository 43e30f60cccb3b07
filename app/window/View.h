#pragma once
// Where the 360x640 logical screen lies in an output of any pixel size: scaled
// to fit, centred, with bars beside or above it (letterboxed). A strip can be
// kept above or below the logical screen (the window's advert banner takes
// one), so that what lies in it covers nothing of the game. Every size is
// safe, even 0x0 or 1x1: nothing divides by zero.
#include <optional>

#include "platform/ui.h"

namespace window {

inline constexpr float kLogicalWidth = 360;
inline constexpr float kLogicalHeight = 640;

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
};

struct LogicalPoint {
  float x = 0, y = 0;
};

// Logical units kept above and below the logical screen. Points in the
// strips have logical y below 0 (above) or from 640 on (below).
struct Strips {
  float top = 0, bottom = 0;
};

class View {
 public:
  View(int pixelWidth, int pixelHeight, Strips strips = {});

  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  // Output pixels per logical unit; 0 when the output has no area.
  float scale() const { return scale_; }
  const Strips& strips() const { return strips_; }
  // Everything that is drawn, in output pixels: the logical screen and its strips.
  PixelRect screen() const {
    return ToPixels({0, -strips_.top, kLogicalWidth, kLogicalHeight + strips_.top + strips_.bottom});
  }

  PixelRect ToPixels(const platform::ui::Rect& r) const;
  float Px(float logical) const { return logical * scale_; }
  // A point of the output to logical units; nothing when it lies on the bars
  // beside the screen and its strips, or when nothing is drawn.
  std::optional<LogicalPoint> ToLogical(float px, float py) const;

 private:
  int pixelWidth_, pixelHeight_;
  Strips strips_;
  float scale_ = 0, offsetX_ = 0, offsetY_ = 0;
};

}  // namespace window
