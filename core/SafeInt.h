#pragma once
// Cash, bank balance, health and hunger are 32-bit ints. A sum that would
// pass the int range stops at the limit instead of wrapping.
#include <limits>

namespace core {

inline int SatAdd(int a, int b) {
  int out;
  if (__builtin_add_overflow(a, b, &out)) {
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
  }
  return out;
}

inline int SatSub(int a, int b) {
  int out;
  if (__builtin_sub_overflow(a, b, &out)) {
    return b < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
  }
  return out;
}

}  // namespace core
