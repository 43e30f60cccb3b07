#include "core/Name.h"

namespace core {

namespace {

// The code point at `at` and how many bytes it takes; a byte that does not
// begin a well-formed sequence is taken alone, as U+FFFD.
char32_t Decode(std::string_view s, std::size_t at, std::size_t& length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  length = 1;
  if (lead < 0x80) return lead;
  std::size_t more = 0;
  char32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    more = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    more = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    more = 3;
    cp = lead & 0x07;
  } else {
    return 0xFFFD;
  }
  if (at + more >= s.size()) return 0xFFFD;
  for (std::size_t i = 1; i <= more; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(at + i) & 0x3F);
  }
  length = more + 1;
  return cp;
}

bool Between(char32_t cp, char32_t low, char32_t high) { return cp >= low && cp <= high; }

// Code points that belong to the character before them: combining marks of
// the common scripts, variation selectors, emoji modifiers and tags, the
// joiner, and the vowels and finals of conjoining Hangul.
bool Extends(char32_t cp) {
  return Between(cp, 0x0300, 0x036F) || Between(cp, 0x0483, 0x0489) || Between(cp, 0x0591, 0x05BD) ||
         cp == 0x05BF || cp == 0x05C1 || cp == 0x05C2 || cp == 0x05C4 || cp == 0x05C5 || cp == 0x05C7 ||
         Between(cp, 0x0610, 0x061A) || Between(cp, 0x064B, 0x065F) || cp == 0x0670 || Between(cp, 0x06D6, 0x06DC) ||
         Between(cp, 0x06DF, 0x06E4) || Between(cp, 0x06E7, 0x06E8) || Between(cp, 0x06EA, 0x06ED) ||
         Between(cp, 0x1160, 0x11FF) || Between(cp, 0x1AB0, 0x1AFF) || Between(cp, 0x1DC0, 0x1DFF) ||
         cp == 0x200C || cp == 0x200D || Between(cp, 0x20D0, 0x20FF) || Between(cp, 0xFE00, 0xFE0F) ||
         Between(cp, 0xFE20, 0xFE2F) || Between(cp, 0x1F3FB, 0x1F3FF) || Between(cp, 0xE0020, 0xE007F) ||
         Between(cp, 0xE0100, 0xE01EF);
}

bool Regional(char32_t cp) { return Between(cp, 0x1F1E6, 0x1F1FF); }

// A character takes at most this many code points after its first (as
// Unicode's stream-safe text has it): a paste of nothing but accents still
// counts, and cannot make one character of a megabyte.
constexpr std::size_t kMostJoined = 30;

}  // namespace

std::string CutToCharacters(std::string_view text, std::size_t limit) {
  std::size_t count = 0, joined = 0;
  bool afterJoiner = false, flagOpen = false;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 1;
    const char32_t cp = Decode(text, at, length);
    // Two regional indicators make one flag; the part after a joiner joins the emoji before it.
    const bool joins = count > 0 && joined < kMostJoined && (Extends(cp) || afterJoiner || (Regional(cp) && flagOpen));
    flagOpen = Regional(cp) && !(joins && flagOpen);
    afterJoiner = cp == 0x200D;
    if (joins) {
      ++joined;
    } else {
      if (count == limit) return std::string(text.substr(0, at));
      ++count;
      joined = 0;
    }
    at += length;
  }
  return std::string(text);
}

}  // namespace core
