/*
 * Turns names into .png paths, but only after one character check, so path lookup and existence
 * test refuse the same names.
 */
#include "platform/sdl/sdl_pictures.h"

#include <cctype>
#include <filesystem>

namespace platform::sdl {

bool IsPlainAssetName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  // Unsigned because std::isalnum is undefined for negative values other than EOF.
  for (unsigned char c : name) {
    if (!std::isalnum(c) && c != '_') return false;
  }
  return true;
}

std::string SdlPictures::PathOf(const std::string& name) const {
  if (!IsPlainAssetName(name)) return {};
  return (std::filesystem::path(dir_) / (name + ".png")).string();
}

bool SdlPictures::Exists(const std::string& name) const {
  const std::string path = PathOf(name);
  std::error_code ec;
  // Passing ec makes a file system error answer false instead of throwing.
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace platform::sdl
