#pragma once
// Where the 360x640 logical screen lies in an output of any pixel size: scaled
// to fit, centred, with bars beside or above it (letterboxed). Every size is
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

class View {
 public:
  View(int pixelWidth, int pixelHeight);

  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  // Output pixels per logical unit; 0 when the output has no area.
  float scale() const { return scale_; }
  // The logical screen in output pixels.
  PixelRect screen() const { return ToPixels({0, 0, kLogicalWidth, kLogicalHeight}); }

  PixelRect ToPixels(const platform::ui::Rect& r) const;
  float Px(float logical) const { return logical * scale_; }
  // A point of the output to logical units; nothing when it lies on the bars
  // beside the screen or when nothing is drawn.
  std::optional<LogicalPoint> ToLogical(float px, float py) const;

 private:
  int pixelWidth_, pixelHeight_;
  float scale_ = 0, offsetX_ = 0, offsetY_ = 0;
};

}  // namespace window
