#include "app/window/View.h"

#include <algorithm>
#include <cmath>

namespace window {

namespace {
// A strip is at most as tall as the screen itself; what is not a number is none.
float StripHeight(float h) { return std::isfinite(h) ? std::clamp(h, 0.0f, kLogicalHeight) : 0.0f; }
}  // namespace

View::View(int pixelWidth, int pixelHeight, Strips strips)
    : pixelWidth_(std::max(0, pixelWidth)),
      pixelHeight_(std::max(0, pixelHeight)),
      strips_{StripHeight(strips.top), StripHeight(strips.bottom)} {
  const float w = static_cast<float>(pixelWidth_), h = static_cast<float>(pixelHeight_);
  const float logicalHeight = kLogicalHeight + strips_.top + strips_.bottom;
  scale_ = std::min(w / kLogicalWidth, h / logicalHeight);
  offsetX_ = (w - kLogicalWidth * scale_) / 2;
  offsetY_ = (h - logicalHeight * scale_) / 2 + strips_.top * scale_;
}

PixelRect View::ToPixels(const platform::ui::Rect& r) const {
  return {offsetX_ + r.x * scale_, offsetY_ + r.y * scale_, r.w * scale_, r.h * scale_};
}

std::optional<LogicalPoint> View::ToLogical(float px, float py) const {
  if (scale_ <= 0) return std::nullopt;
  const LogicalPoint p{(px - offsetX_) / scale_, (py - offsetY_) / scale_};
  // Written so that a point that is not a number falls outside too.
  if (!(p.x >= 0 && p.y >= -strips_.top && p.x < kLogicalWidth && p.y < kLogicalHeight + strips_.bottom)) {
    return std::nullopt;
  }
  return p;
}

}  // namespace window
