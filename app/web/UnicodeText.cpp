// The browser build's small stand-in for the Unicode libraries the desktop
// game draws text with (fribidi and libunibreak are not built for it): a line
// that starts in Hebrew or Arabic reads from the right with its other runs
// kept in their order, and a line breaks after a space or a hyphen and
// between two Chinese or Japanese characters. Enough for the game's own
// texts and a player's name.
#include "app/window/UnicodeText.h"

#include <algorithm>

namespace window {

namespace {

bool RightToLeft(char32_t c) {
  return (c >= 0x0590 && c <= 0x08ff) || (c >= 0xfb1d && c <= 0xfdff) || (c >= 0xfe70 && c <= 0xfeff);
}

// Characters with no direction of their own: they go with the run they are in.
bool Neutral(char32_t c) {
  return c < 0x41 || (c >= 0x5b && c <= 0x60) || (c >= 0x7b && c <= 0xbf) || (c >= 0x2000 && c <= 0x206f) ||
         (c >= 0x0300 && c <= 0x036f) || (c >= 0xfe00 && c <= 0xfe0f) || (c >= 0x064b && c <= 0x065f);
}

bool Ideograph(char32_t c) { return (c >= 0x3040 && c <= 0x30ff) || (c >= 0x3400 && c <= 0x9fff); }

}  // namespace

std::vector<DirectionRun> VisualRuns(const std::u32string& line) {
  std::vector<DirectionRun> runs;
  bool base = false, baseKnown = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char32_t c = line[i];
    const bool neutral = Neutral(c);
    bool rightToLeft = RightToLeft(c);
    if (neutral) {
      rightToLeft = runs.empty() ? false : runs.back().rightToLeft;
    } else if (!baseKnown) {
      baseKnown = true;
      base = rightToLeft;
    }
    if (!runs.empty() && runs.back().rightToLeft == rightToLeft) {
      ++runs.back().length;
    } else {
      runs.push_back(DirectionRun{i, 1, rightToLeft});
    }
  }
  // Spaces at the end of a right-to-left run lie between it and what follows.
  for (std::size_t r = 0; r + 1 < runs.size(); ++r) {
    DirectionRun& run = runs[r];
    std::size_t spaces = 0;
    while (run.rightToLeft && spaces + 1 < run.length && line[run.start + run.length - 1 - spaces] == U' ') ++spaces;
    if (spaces == 0) continue;
    run.length -= spaces;
    runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(r) + 1,
                DirectionRun{run.start + run.length, spaces, false});
    ++r;
  }
  if (base) std::reverse(runs.begin(), runs.end());
  return runs;
}

std::vector<Break> LineBreaks(const std::string& utf8) {
  std::vector<Break> out(utf8.size(), Break::None);
  char32_t previous = 0;
  std::size_t previousEnd = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xe ? 3 : (b >> 3) == 0x1e ? 4 : 1;
    n = std::min(n, utf8.size() - i);
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1f) : n == 3 ? (b & 0x0f) : (b & 0x07);
    for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3f);
    if (i > 0 && ((previous == U' ' && c != U' ') || (previous == U'-' && c != U' ') ||
                  (Ideograph(previous) && Ideograph(c)))) {
      out[previousEnd] = Break::Allowed;
    }
    if (c == U'\n') out[i] = Break::Must;
    previous = c;
    previousEnd = i + n - 1;
    i += n;
  }
  if (!out.empty()) out.back() = Break::Must;
  return out;
}

}  // namespace window
