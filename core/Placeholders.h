#pragma once
// Whole sentences with {name} placeholders, filled in one pass, so that a
// value holding braces (a character's name) is never read as a placeholder.
// A placeholder with no value is left as it stands.
#include <map>
#include <string>

namespace core {

std::string FillPlaceholders(const std::string& text, const std::map<std::string, std::string>& values);

}  // namespace core
