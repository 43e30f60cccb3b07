#include "platform/sdl/sdl_pictures.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace platform::sdl {

bool IsPlainAssetName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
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
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string DefaultAssetsDir() {
  if (const char* env = std::getenv("LIFESIM_ASSETS"); env && *env) return env;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path beside = exe.parent_path() / "assets";
    if (std::filesystem::is_directory(beside, ec)) return beside.string();
  }
#ifdef LIFESIM_ASSETS_DIR
  return LIFESIM_ASSETS_DIR;
#else
  return "assets";
#endif
}

}  // namespace platform::sdl
