/*
 * Turns texts into catalogue entries and into a longer, accented pseudo form. PoString cuts a text
 * at its line breaks and passes each piece through Escape before quoting it. Pseudo walks a text
 * byte by byte, copies placeholders whole, swaps letters through Accented and pads each word when
 * it ends. The functions share no changing state, so they can be called in any order.
 */
#include "tools/texts/Texts.h"

#include <cctype>
#include <cstddef>

namespace texts {

namespace {

std::string Escape(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out;
}

// An accented form of each ASCII letter, in UTF-8.
const char* Accented(char c) {
  static const char* const lower[26] = {"á", "ƀ", "ç", "ď", "é", "ƒ", "ĝ", "ĥ", "í", "ĵ", "ķ", "ĺ", "ɱ",
                                        "ñ", "ó", "þ", "ǫ", "ŕ", "š", "ţ", "ú", "ṽ", "ŵ", "ẋ", "ý", "ž"};
  static const char* const upper[26] = {"Á", "Ɓ", "Ç", "Ď", "É", "Ƒ", "Ĝ", "Ĥ", "Í", "Ĵ", "Ķ", "Ĺ", "Ṁ",
                                        "Ñ", "Ó", "Þ", "Ǫ", "Ŕ", "Š", "Ţ", "Ú", "Ṽ", "Ŵ", "Ẋ", "Ý", "Ž"};
  if (c >= 'a' && c <= 'z') return lower[c - 'a'];
  if (c >= 'A' && c <= 'Z') return upper[c - 'A'];
  return nullptr;
}

}  // namespace

std::string PoString(const std::string& keyword, const std::string& text) {
  const std::size_t firstBreak = text.find('\n');
  // A text whose only line break is its last character still fits on one line, as does an empty
  // text.
  if (firstBreak == std::string::npos || firstBreak + 1 == text.size()) {
    return keyword + " \"" + Escape(text) + "\"\n";
  }
  std::string out = keyword + " \"\"\n";
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    // The piece keeps its line break: "a\nb" gives an empty first string, then "a\n", then "b".
    end = end == std::string::npos ? text.size() : end + 1;
    out += "\"" + Escape(text.substr(start, end - start)) + "\"\n";
    start = end;
  }
  return out;
}

std::string Pseudo(const std::string& text) {
  // Line breaks at either end stay outside the brackets, as the catalogue checks them.
  const std::size_t first = text.find_first_not_of('\n');
  if (first == std::string::npos) return text;
  const std::size_t last = text.find_last_not_of('\n');
  if (first > 0 || last + 1 < text.size()) {
    // The inner text has no line break at either end, so the recursion goes one level deep.
    return text.substr(0, first) + Pseudo(text.substr(first, last + 1 - first)) + text.substr(last + 1);
  }
  static const char* const fill[] = {"é", "á", "ö", "ü", "í"};
  std::string out = "[";
  std::size_t word = 0, filled = 0;
  auto endWord = [&] {
    // 40% of the word's letters, rounded up, as extra vowels.
    for (std::size_t extra = (word * 2 + 4) / 5; extra > 0; --extra) out += fill[filled++ % 5];
    word = 0;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{' && text.find('}', i) != std::string::npos) {
      // A content sentence's {name} stays as it is.
      endWord();
      const std::size_t close = text.find('}', i);
      out += text.substr(i, close - i + 1);
      i = close;
      continue;
    }
    if (c == '%' && i + 1 < text.size()) {
      // A placeholder: %%, or %N$s.
      endWord();
      std::size_t end = i + 1;
      if (text[end] != '%') {
        while (end < text.size() && !std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
      }
      out += text.substr(i, end - i + 1);
      // The loop's ++i then steps past the placeholder's last character.
      i = end;
      continue;
    }
    if (const char* accented = Accented(c)) {
      out += accented;
      ++word;
      continue;
    }
    endWord();
    out += c;
  }
  // The last word may have nothing after it to end it.
  endWord();
  return out + "]";
}

}  // namespace texts
