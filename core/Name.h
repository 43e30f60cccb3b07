#pragma once
// The character's name, and any text a player types: how long it may be,
// counted in characters as a player sees them.
#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// A typed or pasted name is cut at this many characters: room for any real
// name, and no megabyte stored, saved and drawn at every frame.
inline constexpr std::size_t kNameLimit = 64;

// The first `limit` characters of UTF-8 `text`, as a player sees them: a
// letter with its accents, an emoji with its modifiers and joined parts, and
// a flag count as one character, and the cut never falls inside one. A byte
// that is not UTF-8 counts as a character of its own.
std::string CutToCharacters(std::string_view text, std::size_t limit = kNameLimit);

}  // namespace core
