#pragma once
// What the Unicode standard says about a line of text that the game needs to
// draw it: the order in which its stretches of one direction are drawn (the
// bidirectional algorithm, so that Hebrew or Arabic in a line reads from the
// right), and where a line may be broken (the line breaking algorithm:
// after a space or a hyphen, between two Chinese or Japanese characters, never
// before a full stop or a closing bracket).
#include <cstddef>
#include <string>
#include <vector>

namespace window {

// Characters [start, start + length) of a line, in one direction.
struct DirectionRun {
  std::size_t start = 0;
  std::size_t length = 0;
  bool rightToLeft = false;
};

// The direction a paragraph reads in. Every line of a paragraph reads in
// the paragraph's direction, whatever letter the line itself starts with.
enum class Direction : char {
  Auto,  // that of the text's own first letter with a direction (a paragraph of its own)
  LeftToRight,
  RightToLeft,
};

// A paragraph's direction: right to left when its first letter with a
// direction of its own is (Hebrew, Arabic), else left to right.
Direction ParagraphDirection(const std::u32string& paragraph);

// The line's stretches of one direction in the order they are drawn from
// left to right, the line read in the direction `base` (its paragraph's).
std::vector<DirectionRun> VisualRuns(const std::u32string& line, Direction base = Direction::Auto);

enum class Break : char {
  None,     // the line may not end after this byte
  Allowed,  // the line may end after this byte
  Must,     // the line ends after this byte (a line break, or the end of the text)
};
// For each byte of UTF-8 text, whether a line may end after it. `language`
// is the code of the text's language ("de"), whose own use of quotation
// marks is followed (German closes a quotation with “, so no line begins
// with it); "" follows the rules common to all languages.
std::vector<Break> LineBreaks(const std::string& utf8, const std::string& language = "");

}  // namespace window
