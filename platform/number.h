#pragma once
// Floating-point numbers read from and written as text the same way on every
// build of the game, whatever the C library's locale: a point for the
// decimal separator, no digit grouping.
#include <string>
#include <string_view>

namespace platform {

// Reads the whole of `text` as a number: an optional minus sign, digits with
// at most one point (at least one digit), an optional exponent (e or E, an
// optional sign, digits), or inf, infinity or nan in any letter case. No
// space, no plus sign in front, no hexadecimal. False, with `out` unchanged,
// when the text is not such a number or its value lies beyond a double.
bool ParseNumber(std::string_view text, double& out);

// The shortest text in plain decimal notation (no exponent) that reads back
// as exactly `value`: "0.5", "100", "-0", "0.30000000000000004". Infinities
// and NaN are "inf", "-inf" and "nan".
std::string FixedNumber(double value);

}  // namespace platform
