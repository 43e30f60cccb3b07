#include "platform/number.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <sstream>
#include <vector>

namespace platform {

namespace {

bool SameLetters(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != lower[i]) return false;
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether `text` is digits with at most one point and at least one digit,
// then an optional exponent.
bool IsDecimal(std::string_view text) {
  std::size_t i = 0, digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == start) return false;
  }
  return i == text.size();
}

// Whether the digits before any exponent are all zeros.
bool AllZeros(std::string_view text) {
  for (const char c : text) {
    if (c == 'e' || c == 'E') break;
    if (IsDigit(c) && c != '0') return false;
  }
  return true;
}

// Reads a decimal text already checked, in the classic locale. False when
// its value lies beyond a double: too large, or too small to be told from zero.
bool ReadDecimal(std::string_view text, double& out) {
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  double value = 0;
  in >> value;
  if (in.fail() || !std::isfinite(value) || (value == 0 && !AllZeros(text))) return false;
  out = value;
  return true;
}

// A double of 2^53 or more is a whole number, written out in full: of the
// texts as short as the shortest that reads back, the nearest is the number
// itself, digit for digit.
std::string WholeNumber(double magnitude) {
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  // Base 10^9 limbs, the lowest first.
  std::vector<std::uint32_t> limbs;
  for (; mantissa > 0; mantissa /= 1000000000u) limbs.push_back(static_cast<std::uint32_t>(mantissa % 1000000000u));
  for (int shift = exponent - 53; shift > 0; --shift) {
    std::uint32_t carry = 0;
    for (auto& limb : limbs) {
      const std::uint64_t doubled = static_cast<std::uint64_t>(limb) * 2 + carry;
      limb = static_cast<std::uint32_t>(doubled % 1000000000u);
      carry = static_cast<std::uint32_t>(doubled / 1000000000u);
    }
    if (carry) limbs.push_back(carry);
  }
  std::string text = std::to_string(limbs.back());
  for (std::size_t i = limbs.size() - 1; i-- > 0;) {
    const std::string limb = std::to_string(limbs[i]);
    text.append(9 - limb.size(), '0');
    text += limb;
  }
  return text;
}

}  // namespace

bool ParseNumber(std::string_view text, double& out) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::string_view body = negative ? text.substr(1) : text;
  double value = 0;
  if (SameLetters(body, "inf") || SameLetters(body, "infinity")) {
    value = std::numeric_limits<double>::infinity();
  } else if (SameLetters(body, "nan")) {
    value = std::numeric_limits<double>::quiet_NaN();
  } else if (!IsDecimal(body) || !ReadDecimal(body, value)) {
    return false;
  }
  out = negative ? -value : value;
  return true;
}

std::string FixedNumber(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  if (magnitude == 0) return negative ? "-0" : "0";
  if (magnitude >= 9007199254740992.0) return (negative ? "-" : "") + WholeNumber(magnitude);
  // The fewest significant digits that read back as the same number.
  std::string sci;
  for (int digits = 1; digits <= 17; ++digits) {
    std::ostringstream outText;
    outText.imbue(std::locale::classic());
    outText.precision(digits - 1);
    outText << std::scientific << magnitude;
    sci = outText.str();
    double back = 0;
    if (ReadDecimal(sci, back) && back == magnitude) break;
  }
  // "d.ddde±x" into its digits and the exponent of the first one.
  const std::size_t e = sci.find('e');
  std::string digits;
  for (std::size_t i = 0; i < e; ++i) {
    if (sci[i] != '.') digits += sci[i];
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int exponent = std::stoi(sci.substr(e + 1));
  std::string text = negative ? "-" : "";
  if (exponent < 0) {
    text += "0.";
    text.append(static_cast<std::size_t>(-exponent - 1), '0');
    text += digits;
  } else {
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      text += digits;
      text.append(whole - digits.size(), '0');
    } else {
      text += digits.substr(0, whole) + "." + digits.substr(whole);
    }
  }
  return text;
}

}  // namespace platform
