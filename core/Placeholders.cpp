/*
 * Copies a text from left to right, putting in the values of known placeholders.
 */
#include "core/Placeholders.h"

namespace core {

std::string FillPlaceholders(const std::string& text, const std::map<std::string, std::string>& values) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t close = text[i] == '{' ? text.find('}', i) : std::string::npos;
    if (close != std::string::npos) {
      const auto it = values.find(text.substr(i + 1, close - i - 1));
      if (it != values.end()) {
        out += it->second;
        i = close + 1;
        continue;
      }
    }
    // An unmatched brace is copied alone, so "{a{job}" still has its {job} filled.
    out += text[i++];
  }
  return out;
}

}  // namespace core
