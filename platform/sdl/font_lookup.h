#pragma once
// Finds the game's font: DejaVu Sans by default, or the family named by the
// LIFESIM_FONT environment variable. Asking fontconfig costs several
// milliseconds, most of it reading fontconfig's own configuration, so the
// files it found are remembered in the user's cache folder and taken from
// there while they still exist; and DejaVu Sans, which the game's package
// depends on, is taken from where that package puts it, with fontconfig
// asked only when it is not there.
#include <optional>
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

// The files of a family: those remembered in FontCacheFile(), else those
// InstalledFont finds, else fontconfig's answer, which is remembered there
// for the next start. Fontconfig always offers some font; one of another
// family is refused, so that the game never draws with a font nobody chose.
// Throws FontError when the family is not installed. Answers are remembered
// for the rest of the run.
FontFiles FindFont(const std::string& family);

// The files of a family asked of fontconfig anew, remembered in place of
// what this run and the cache held: for a remembered file that no longer
// opens as a font. Throws FontError as FindFont does.
FontFiles FindFontAgain(const std::string& family);

// The files of a family, asked of fontconfig. Throws FontError as FindFont does.
FontFiles LookUpFont(const std::string& family);

// DejaVu Sans (the family named in any case) where Debian's fonts-dejavu-core
// installs it: fonts/truetype/dejavu/ in the first of the XDG data folders
// `dataDirs` (as $XDG_DATA_DIRS, colon-separated; empty for the default,
// /usr/local/share and /usr/share) that holds both its faces as regular files.
// Nothing for another family or when no folder holds both.
std::optional<FontFiles> InstalledFont(const std::string& family, const std::string& dataDirs);

// Where the files found are remembered: $XDG_CACHE_HOME/lifesim/font, by
// default ~/.cache/lifesim/font; empty when there is no home folder.
std::string FontCacheFile();

// The family's files as remembered in `cacheFile`, when it names that family
// and both files still exist; nothing when it does not, cannot be read, is
// not a regular file of a few KB or is not a file this game wrote.
std::optional<FontFiles> RememberedFont(const std::string& cacheFile, const std::string& family);

// Remembers the files in `cacheFile`, making its folder; a cache that cannot
// be written is left alone (the next start asks fontconfig again).
void RememberFont(const std::string& cacheFile, const FontFiles& files);

}  // namespace platform::sdl
