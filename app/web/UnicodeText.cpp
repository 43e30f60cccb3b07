// The browser build's small stand-in for the Unicode libraries the desktop
// game draws text with (fribidi and libunibreak are not built for it): a
// line that starts in Hebrew or Arabic reads from the right, the spaces
// between runs of two directions go with the line's, and a line breaks after
// a space or a hyphen and between two Chinese or Japanese characters. Enough
// for the game's own texts and a player's name; no embedded levels, no
// mirrored brackets, none of the finer breaking rules.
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
  // Each character's direction: right to left, left to right, or none of its
  // own. Digits are drawn left to right but do not set the line's direction.
  enum Direction { Ltr, Rtl, None };
  std::vector<Direction> dir(line.size());
  bool base = false, baseKnown = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char32_t c = line[i];
    const bool digit = c >= U'0' && c <= U'9';
    dir[i] = RightToLeft(c) ? Rtl : digit ? Ltr : Neutral(c) ? None : Ltr;
    if (!baseKnown && !digit && dir[i] != None) {
      baseKnown = true;
      base = dir[i] == Rtl;
    }
  }
  // Characters with no direction take that of their neighbours when both
  // have the same, else the line's.
  for (std::size_t i = 0; i < line.size();) {
    if (dir[i] != None) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && dir[end] == None) ++end;
    const Direction before = i > 0 ? dir[i - 1] : (base ? Rtl : Ltr);
    const Direction after = end < line.size() ? dir[end] : (base ? Rtl : Ltr);
    const Direction d = before == after ? before : (base ? Rtl : Ltr);
    for (; i < end; ++i) dir[i] = d;
  }
  std::vector<DirectionRun> runs;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const bool rightToLeft = dir[i] == Rtl;
    if (!runs.empty() && runs.back().rightToLeft == rightToLeft) {
      ++runs.back().length;
    } else {
      runs.push_back(DirectionRun{i, 1, rightToLeft});
    }
  }
  // A line that reads from the right lays its runs out from the right.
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
