#pragma once
// Finds the game's font through fontconfig: DejaVu Sans by default, or the
// family named by the LIFESIM_FONT environment variable.
#include <stdexcept>
#include <string>

namespace platform::sdl {

inline constexpr const char* kDefaultFontFamily = "DejaVu Sans";

// No font of the asked family is installed. The message names the family
// and says how to install or choose one.
class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FontFiles {
  std::string family;
  std::string regular;
  std::string bold;  // the regular file when the family has no bold face
};

// The family the game asks for: LIFESIM_FONT when set, else DejaVu Sans.
std::string WantedFontFamily();

// The files of a family. Fontconfig always offers some font; one of another
// family is refused, so that the game never draws with a font nobody chose.
// Throws FontError when the family is not installed. Answers are remembered
// for the rest of the run.
FontFiles FindFont(const std::string& family);

}  // namespace platform::sdl
