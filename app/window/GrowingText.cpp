#include "app/window/GrowingText.h"

#include <algorithm>
#include <cmath>

namespace window {

GrowingText::GrowingText(const TextFit& fit, float boxWidth, float boxHeight, float shownHeight)
    : fit_(fit), boxWidth_(boxWidth), boxHeight_(boxHeight), shownHeight_(shownHeight) {
  // The sizes LayOutText tries, in its order: steps of about 6 percent from
  // the wanted size down to the smallest.
  int size = std::max(1, static_cast<int>(std::lround(fit.size)));
  const int smallest = std::max(1, std::min(size, static_cast<int>(std::lround(fit.minSize))));
  while (true) {
    AtSize at;
    at.pixelSize = size;
    sizes_.push_back(at);
    if (size <= smallest) break;
    size = std::max(smallest, std::min(size - 1, static_cast<int>(std::floor(size * 0.94f))));
  }
}

std::size_t GrowingText::Kept(int lineHeight) const {
  // The lines that start within the shown height.
  if (lineHeight <= 0) return 1;
  return static_cast<std::size_t>(std::max(1.0f, std::ceil(shownHeight_ / static_cast<float>(lineHeight))));
}

void GrowingText::Close(Fonts& fonts, AtSize& at, const std::string& paragraph) const {
  const TextBlock wrapped = WrapText(fonts, paragraph, at.pixelSize, fit_.weight, boxWidth_, fit_.lineSpacing);
  at.lineHeight = wrapped.lineHeight;
  const std::size_t keep = Kept(wrapped.lineHeight);
  for (std::size_t i = 0; i < wrapped.lines.size() && at.kept.size() < keep; ++i) {
    at.kept.push_back(wrapped.lines[i]);
    at.keptWidths.push_back(wrapped.widths[i]);
    at.keptDirections.push_back(wrapped.DirectionOf(i));
  }
  at.lines += wrapped.lines.size();
  at.width = std::max(at.width, wrapped.width);
  at.brokeWord = at.brokeWord || wrapped.brokeWord;
}

bool GrowingText::Failed(const AtSize& at) const {
  // What the closed paragraphs alone do not fit, the text never will again.
  const int maxWidth = std::max(1, static_cast<int>(std::floor(boxWidth_)));
  const long long maxHeight = static_cast<long long>(std::floor(boxHeight_)) + 1;
  return at.brokeWord || at.width > maxWidth || static_cast<long long>(at.lines) * at.lineHeight > maxHeight;
}

void GrowingText::Grow(Fonts& fonts, std::string_view text) {
  if (text.size() < size_) return;
  std::string_view added = text.substr(size_);
  size_ = text.size();
  // Every paragraph that a line break has closed is wrapped once, at each
  // size that may still be chosen; one size after the other, since a face
  // set to another size forgets its glyphs.
  std::vector<std::string> closed;
  for (std::size_t at = added.find('\n'); at != std::string_view::npos; at = added.find('\n')) {
    open_.append(added.substr(0, at));
    added.remove_prefix(at + 1);
    closed.push_back(std::move(open_));
    open_.clear();
  }
  open_.append(added);
  for (std::size_t i = 0; i < sizes_.size(); ++i) {
    AtSize& s = sizes_[i];
    const bool last = i + 1 == sizes_.size();
    for (std::size_t k = 0; k < closed.size() && !s.failed; ++k) {
      Close(fonts, s, closed[k]);
      if (!last && Failed(s)) {
        s.failed = true;
        s.kept.clear();
        s.keptWidths.clear();
        s.keptDirections.clear();
      }
    }
  }
  Update(fonts);
}

void GrowingText::Update(Fonts& fonts) {
  const int maxWidth = std::max(1, static_cast<int>(std::floor(boxWidth_)));
  const int maxHeight = static_cast<int>(std::floor(boxHeight_)) + 1;
  for (std::size_t i = 0; i < sizes_.size(); ++i) {
    AtSize& s = sizes_[i];
    const bool last = i + 1 == sizes_.size();
    if (s.failed && !last) continue;
    // The closed paragraphs with the open one after them.
    const TextBlock open = WrapText(fonts, open_, s.pixelSize, fit_.weight, boxWidth_, fit_.lineSpacing);
    s.lineHeight = open.lineHeight;
    TextBlock b;
    b.pixelSize = s.pixelSize;
    b.weight = fit_.weight;
    b.lines = s.kept;
    b.widths = s.keptWidths;
    b.directions = s.keptDirections;
    const std::size_t keep = Kept(open.lineHeight);
    for (std::size_t k = 0; k < open.lines.size() && b.lines.size() < keep; ++k) {
      b.lines.push_back(open.lines[k]);
      b.widths.push_back(open.widths[k]);
      b.directions.push_back(open.DirectionOf(k));
    }
    b.lineHeight = open.lineHeight;
    b.width = std::max(s.width, open.width);
    b.brokeWord = s.brokeWord || open.brokeWord;
    const long long lines = static_cast<long long>(s.lines + open.lines.size());
    b.height = static_cast<int>(std::min<long long>(lines * b.lineHeight, 1LL << 30));
    b.fits = b.width <= maxWidth && lines * b.lineHeight <= maxHeight;
    if ((b.fits && !b.brokeWord) || last) {
      block_ = std::move(b);
      return;
    }
  }
}

}  // namespace window
