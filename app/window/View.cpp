#include "app/window/View.h"

#include <algorithm>

namespace window {

View::View(int pixelWidth, int pixelHeight)
    : pixelWidth_(std::max(0, pixelWidth)), pixelHeight_(std::max(0, pixelHeight)) {
  const float w = static_cast<float>(pixelWidth_), h = static_cast<float>(pixelHeight_);
  scale_ = std::min(w / kLogicalWidth, h / kLogicalHeight);
  offsetX_ = (w - kLogicalWidth * scale_) / 2;
  offsetY_ = (h - kLogicalHeight * scale_) / 2;
}

PixelRect View::ToPixels(const platform::ui::Rect& r) const {
  return {offsetX_ + r.x * scale_, offsetY_ + r.y * scale_, r.w * scale_, r.h * scale_};
}

std::optional<LogicalPoint> View::ToLogical(float px, float py) const {
  if (scale_ <= 0) return std::nullopt;
  const LogicalPoint p{(px - offsetX_) / scale_, (py - offsetY_) / scale_};
  // Written so that a point that is not a number falls outside too.
  if (!(p.x >= 0 && p.y >= 0 && p.x < kLogicalWidth && p.y < kLogicalHeight)) return std::nullopt;
  return p;
}

}  // namespace window
