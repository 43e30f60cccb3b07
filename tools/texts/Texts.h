#pragma once
// The small pieces of the catalogue tool that tests check.
#include <string>

namespace texts {

// A line of a catalogue file: keyword "text", escaped as the format wants.
// A text of several lines is written one line of the file per line of text.
std::string PoString(const std::string& keyword, const std::string& text);

// The text made 40% longer, each word by its own share, with every ASCII
// letter in an accented form, between brackets; placeholders (%1$s, %%) and
// line breaks stay as they are.
std::string Pseudo(const std::string& text);

}  // namespace texts
