/*
 * Finds the folder with the game's data and checks that it is whole. FindDataDir chooses a root by
 * the presence of content/ alone, and CheckDataDir then tests the listed files under that root.
 * Both report failure by throwing DataDirError with the same closing advice.
 */
#include "platform/desktop/data_dir.h"

#include <cstdlib>

// The build sets this from its install folders; the fuzz build does not install.
#ifndef LIFESIM_DATA_FROM_BIN
#define LIFESIM_DATA_FROM_BIN "../share/lifesim"
#endif

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAdvice =
    "set LIFESIM_DATA_DIR to the folder that holds the game's content/ and assets/ "
    "(share/lifesim in the folder the game was installed to, or the build folder)";

std::string Kind(fs::file_status status) {
  if (fs::is_directory(status)) return "a folder";
  if (fs::is_fifo(status)) return "a pipe";
  if (fs::is_character_file(status) || fs::is_block_file(status)) return "a device";
  if (fs::is_socket(status)) return "a socket";
  return "not a regular file";
}

bool HoldsContent(const fs::path& dir) {
  std::error_code ec;
  // The error code keeps this from throwing: a folder that cannot be examined counts as one
  // without content.
  return fs::is_directory(dir / "content", ec);
}

// What stands where a file of the game should be, when it is not a regular
// file: said as it is, so that a pipe or a folder is not called missing.
std::string WhatIsThere(const fs::path& path) {
  std::error_code ec;
  // Looks at the entry itself without following a link, so a link that leads nowhere is described
  // as a link and not as missing.
  const auto own = fs::symlink_status(path, ec);
  if (!fs::exists(own)) return "is missing";
  std::string what = "is ";
  if (fs::is_symlink(own)) {
    what = "is a link to " + fs::read_symlink(path, ec).string() + ", which ";
    const auto target = fs::status(path, ec);
    if (!fs::exists(target)) return what + "does not exist";
    return what + "is " + Kind(target) + ", not a file";
  }
  return what + Kind(own) + ", not a file";
}

}  // namespace

fs::path ProgramDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

DataDir FindDataDir(const fs::path& programDir) {
  // A variable set to an empty text counts as not set, and the search goes on from the program's
  // folder.
  if (const char* env = std::getenv("LIFESIM_DATA_DIR"); env && *env) {
    if (!HoldsContent(env)) {
      throw DataDirError(std::string("the data folder ") + env + " named by LIFESIM_DATA_DIR has no content/ folder: " +
                         kAdvice);
    }
    return {env};
  }
  if (programDir.empty()) throw DataDirError(std::string("cannot tell where the game is installed: ") + kAdvice);
  if (HoldsContent(programDir)) return {programDir};
  // With the default setting, /opt/game/bin becomes /opt/game/share/lifesim. The ".." is resolved
  // in the text only, without consulting the disk.
  const fs::path installed = (programDir / LIFESIM_DATA_FROM_BIN).lexically_normal();
  if (HoldsContent(installed)) return {installed};
  throw DataDirError("cannot find the game's data: neither " + programDir.string() + " nor " + installed.string() +
                     " holds a content/ folder; " + kAdvice);
}

fs::path DataDir::locale() const {
  std::error_code ec;
  if (fs::is_directory(root / "locale", ec)) return root / "locale";
  // A root of /usr/share/lifesim gives /usr/share/locale. This path is returned whether or not it
  // exists.
  return (root / ".." / "locale").lexically_normal();
}

void CheckDataDir(const DataDir& dir, const std::vector<std::string>& required) {
  for (const auto& file : required) {
    std::error_code ec;
    // Follows links, so a link to a regular file passes.
    if (!fs::is_regular_file(dir.root / file, ec)) {
      const std::string what = WhatIsThere(dir.root / file);
      // Compares against the exact words WhatIsThere returns, so the two must change together.
      throw DataDirError("the data folder " + dir.root.string() + (what == "is missing" ? " is incomplete: " : " is damaged: ") +
                         file + " " + what + "; reinstall the game, or " + kAdvice);
    }
  }
}

}  // namespace platform
