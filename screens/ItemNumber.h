#pragma once
// Item numbers come from buttons, and through the driver's `call` from
// anyone: every list a number indexes is checked before it is read.
#include <cstddef>

namespace screens {

// True when num is a valid index into every one of the lists.
template <typename... Lists>
bool IndexesAll(int num, const Lists&... lists) {
  return num >= 0 && ((static_cast<std::size_t>(num) < lists.size()) && ...);
}

inline std::size_t At(int num) { return static_cast<std::size_t>(num); }

}  // namespace screens
