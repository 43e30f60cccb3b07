#pragma once
// Where the game's data is: its content files and the generated pictures and
// sounds. The game looks for them from its own executable, so that an
// installed tree works from any folder and can be moved as a whole.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

class DataDirError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DataDir {
  std::filesystem::path root;  // holds content/ and assets/
  std::filesystem::path content() const { return root / "content"; }
  std::filesystem::path assets() const { return root / "assets"; }
  // The catalogues of the languages: locale/ beside content/ in the build
  // tree, share/locale beside share/lifesim when installed.
  std::filesystem::path locale() const;
};

// The folder of the running program, or empty when the system cannot say.
std::filesystem::path ProgramDir();

// Finds the data: $LIFESIM_DATA_DIR when set (and then only there); else the
// program's own folder when it holds content/ (the build tree); else
// ../share/lifesim from it (the installed tree). Throws DataDirError naming
// the folders looked in when none holds the data.
DataDir FindDataDir(const std::filesystem::path& programDir);

// Throws DataDirError naming the folder and the first of the files (paths
// relative to it) that is missing.
void CheckDataDir(const DataDir& dir, const std::vector<std::string>& required);

}  // namespace platform
