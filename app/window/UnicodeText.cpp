/*
 * Turns FriBidi's and the line breaking library's per-character answers into the game's own types.
 * One function settles a paragraph's direction, which a caller can hand to VisualRuns so that a
 * line cut from that paragraph keeps it. Directions and runs count UTF-32 characters, while line
 * breaks count UTF-8 bytes, so their indexes cannot be mixed. The only state kept between calls is
 * the once-only set-up of the break tables.
 */
#include "app/window/UnicodeText.h"

extern "C" {
#include <fribidi.h>
#include <linebreak.h>
}
#include <mutex>

namespace window {

Direction ParagraphDirection(const std::u32string& paragraph) {
  if (paragraph.empty()) return Direction::LeftToRight;
  const auto n = static_cast<FriBidiStrIndex>(paragraph.size());
  std::vector<FriBidiCharType> types(paragraph.size());
  fribidi_get_bidi_types(reinterpret_cast<const FriBidiChar*>(paragraph.data()), n, types.data());
  // A paragraph of digits or punctuation alone has no strong letter, so FriBidi reports neither
  // side and it counts as left to right.
  return fribidi_get_par_direction(types.data(), n) == FRIBIDI_PAR_RTL ? Direction::RightToLeft
                                                                       : Direction::LeftToRight;
}

std::vector<DirectionRun> VisualRuns(const std::u32string& line, Direction direction) {
  std::vector<DirectionRun> runs;
  const auto n = static_cast<FriBidiStrIndex>(line.size());
  if (n == 0) return runs;
  const auto* text = reinterpret_cast<const FriBidiChar*>(line.data());
  std::vector<FriBidiCharType> types(line.size());
  std::vector<FriBidiBracketType> brackets(line.size());
  std::vector<FriBidiLevel> levels(line.size());
  std::vector<FriBidiStrIndex> map(line.size());
  fribidi_get_bidi_types(text, n, types.data());
  fribidi_get_bracket_types(text, n, types.data(), brackets.data());
  FriBidiParType base = direction == Direction::RightToLeft  ? FRIBIDI_PAR_RTL
                        : direction == Direction::LeftToRight ? FRIBIDI_PAR_LTR
                                                              : FRIBIDI_PAR_ON;  // from the first strong letter
  // Zero means failure: the line is then drawn as a single left-to-right run, so no text is lost.
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0) {
    return {DirectionRun{0, line.size(), false}};
  }
  // The reordering permutes what the map already holds, so it must start as the identity for
  // map[v] to be the text index drawn at place v.
  for (FriBidiStrIndex i = 0; i < n; ++i) map[static_cast<std::size_t>(i)] = i;
  // Reordering also gives spaces at the end of the line the line's own direction.
  if (fribidi_reorder_line(0, types.data(), n, 0, base, levels.data(), nullptr, map.data()) == 0) {
    return {DirectionRun{0, line.size(), false}};
  }
  // Neighbours in the drawn order that follow each other in the text, in one
  // direction, make one run.
  for (std::size_t v = 0; v < line.size(); ++v) {
    const auto logical = static_cast<std::size_t>(map[v]);
    const bool rightToLeft = FRIBIDI_LEVEL_IS_RTL(levels[logical]);
    if (!runs.empty() && runs.back().rightToLeft == rightToLeft) {
      DirectionRun& r = runs.back();
      if (!rightToLeft && logical == r.start + r.length) {
        ++r.length;
        continue;
      }
      // Right-to-left characters arrive last first, so the run grows at its front. With "ab" and
      // two Hebrew letters the map is 0, 1, 3, 2: the run {3, 1} becomes {2, 2}.
      if (rightToLeft && logical + 1 == r.start) {
        --r.start;
        ++r.length;
        continue;
      }
    }
    runs.push_back(DirectionRun{logical, 1, rightToLeft});
  }
  return runs;
}

std::vector<Break> LineBreaks(const std::string& utf8, const std::string& language) {
  static std::once_flag tables;
  std::call_once(tables, init_linebreak);
  std::vector<char> breaks(utf8.size());
  set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(utf8.data()), utf8.size(),
                      language.empty() ? nullptr : language.c_str(), breaks.data());
  // Bytes inside a multi-byte character match neither case below and stay None, so a character is
  // never split.
  std::vector<Break> out(utf8.size(), Break::None);
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (breaks[i] == LINEBREAK_MUSTBREAK) out[i] = Break::Must;
    if (breaks[i] == LINEBREAK_ALLOWBREAK) out[i] = Break::Allowed;
  }
  return out;
}

}  // namespace window
