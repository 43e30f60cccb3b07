#pragma once
// The layout of a text that grows at its end, such as the log overlay's
// hundreds of thousands of lines: each new part is wrapped once, as it
// comes, and only the first lines, the ones a box can show, are kept. The
// result is the very layout LayOutText gives for the whole text (the same
// size, lines, widths and height), so it draws the same pixels.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/Fonts.h"
#include "app/window/TextLayout.h"

namespace window {

class GrowingText {
 public:
  // Laid out with `fit` in a box of boxWidth x boxHeight pixels, keeping
  // the lines that start within `shownHeight` pixels of the top.
  GrowingText(const TextFit& fit, float boxWidth, float boxHeight, float shownHeight);

  // Takes the text as it is now; `text` must begin with all that was given
  // before (only its end has grown). Costs what was added, not the whole.
  void Grow(Fonts& fonts, std::string_view text);
  // The layout of the text given so far: TextBlock as LayOutText makes it,
  // but with only the kept lines in `lines` and `widths`.
  const TextBlock& block() const { return block_; }
  std::size_t size() const { return size_; }

 private:
  // The text wrapped at one size.
  struct AtSize {
    int pixelSize = 0;
    int lineHeight = 0;     // of a line at this size
    std::size_t lines = 0;  // of the closed paragraphs
    int width = 0;
    bool brokeWord = false;
    std::vector<std::string> kept;  // their first lines
    std::vector<int> keptWidths;
    std::vector<Direction> keptDirections;
    bool failed = false;  // it no longer fits: it never will again
  };
  // How many lines of this height are kept.
  std::size_t Kept(int lineHeight) const;
  // Adds a paragraph that a line break has closed to a size's lines.
  void Close(Fonts& fonts, AtSize& at, const std::string& paragraph) const;
  // Whether the closed paragraphs at this size no longer fit the box.
  bool Failed(const AtSize& at) const;
  // Lays out the open paragraph after the closed ones and chooses the size.
  void Update(Fonts& fonts);

  TextFit fit_;
  float boxWidth_, boxHeight_, shownHeight_;
  std::vector<AtSize> sizes_;  // from the wanted size down to the smallest
  std::string open_;           // the last paragraph, which may still grow
  std::size_t size_ = 0;       // the bytes taken so far
  TextBlock block_;
};

}  // namespace window
