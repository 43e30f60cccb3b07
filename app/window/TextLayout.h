#pragma once
// Lays text out in a box: wraps it where the Unicode line breaking rules
// allow (after a space or a hyphen, between Chinese characters; inside a
// word only when it is too long for a line), keeps the line breaks it has, and makes the font smaller step by
// step until the whole text fits the box, down to a smallest size.
#include <string>
#include <vector>

#include "app/window/Fonts.h"

namespace window {

struct TextBlock {
  int pixelSize = 0;
  Weight weight = Weight::Regular;
  std::vector<std::string> lines;
  std::vector<int> widths;  // of each line, in pixels
  // Of each line, the direction of the paragraph it is a line of: the line
  // is drawn in that order (a line of a Hebrew paragraph that starts with
  // an English name still reads from the right).
  std::vector<Direction> directions;
  int lineHeight = 0;
  int width = 0;   // of the widest line
  int height = 0;  // of all the lines
  bool fits = false;
  bool brokeWord = false;  // a word had to be cut to fit a line

  Direction DirectionOf(std::size_t line) const {
    return line < directions.size() ? directions[line] : Direction::Auto;
  }
};

// What becomes of a text that does not fit its box even at the smallest size.
enum class TooLong {
  Overflow,  // laid out whole, said not to fit: the renderer cuts it at its element's edges
  Cut,       // cut to the lines that fit, ending "…", or a list ending "+N more"
};

struct TextFit {
  float size = 14;     // wanted size, in pixels
  float minSize = 9;   // smallest size tried, in pixels
  Weight weight = Weight::Regular;
  float lineSpacing = 1.0f;  // times the font's own line height
  TooLong tooLong = TooLong::Overflow;
};

// Lays text out to fit a box of boxWidth x boxHeight pixels. A smaller size
// is preferred to cutting a word in two; when even the smallest size does
// not fit, the block at that size is returned with fits == false, or cut
// to fit when fit.tooLong says so.
TextBlock LayOutText(Fonts& fonts, const std::string& text, const TextFit& fit, float boxWidth, float boxHeight);

// Wraps text at one pixel size; the lines and widths of the result.
TextBlock WrapText(Fonts& fonts, const std::string& text, int pixelSize, Weight weight, float boxWidth,
                   float lineSpacing = 1.0f);

// One line at one pixel size for a text field that scrolls: when the text
// is wider than the box, only its end that fits is kept, as the field shows
// the text up to its caret at the end. Line breaks and other control
// characters show as spaces.
TextBlock FieldLine(Fonts& fonts, const std::string& text, int pixelSize, Weight weight, float boxWidth);

// Where a field's caret goes after the block's last line, in pixels from
// that line's left end: where the next letter typed will appear, at the
// end of the text, which is the right end of a line that reads from the
// left and the left end of one that reads from the right.
int CaretOffset(const TextBlock& block);

// The text at one pixel size in as many whole lines as the box holds (at
// least one). What does not fit is cut: a list ("Needs: Car, House, Laws")
// names the items that fit and ends "+N more"; any other text ends with
// "…". The block fits unless even one line of "…" is too wide.
TextBlock CutToFit(Fonts& fonts, const std::string& text, int pixelSize, Weight weight, float boxWidth,
                   float boxHeight, float lineSpacing = 1.0f);

}  // namespace window

namespace window {

// A title line over a smaller detail: the text's first line and the rest.
struct TitledBlock {
  TextBlock title;
  TextBlock detail;  // empty when the text has one line
  int gap = 0;       // pixels between the two
  int width = 0, height = 0;
  bool fits = false;
};

// Lays out a titled text in a box, making both parts smaller together until
// they fit, down to fit.minSize for the title or detailMinSize for the
// detail, whichever comes first; past that, fit.tooLong says what is done.
// A cut keeps the title's first line and gives the detail what room is left.
TitledBlock LayOutTitledText(Fonts& fonts, const std::string& text, const TextFit& fit, float detailSize,
                             float detailMinSize, float boxWidth, float boxHeight);

}  // namespace window
