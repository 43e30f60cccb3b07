#pragma once
// Pictures by name from the game's assets folder: "Profile3" is
// <assets>/Profile3.png. Used by the game to ask whether a picture exists
// and by the window to find the file to draw.
#include <string>

#include "platform/services.h"

namespace platform::sdl {

class SdlPictures : public Pictures {
 public:
  explicit SdlPictures(std::string dir) : dir_(std::move(dir)) {}

  bool Exists(const std::string& name) const override;
  // The file of a picture, or empty when the name is not a plain asset name.
  std::string PathOf(const std::string& name) const;
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

// Letters, digits and underscores, at most 64: the names of pictures and
// sounds. Nothing else is looked up, so no name can reach outside the folder.
bool IsPlainAssetName(const std::string& name);

}  // namespace platform::sdl
