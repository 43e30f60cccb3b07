#pragma once
// The game's small pictures: the status tick and cross, the sound on and off
// pictures, the bottom bar's screen icons, the top bar's money icons and the
// window icon.
#include <string>
#include <vector>

#include "tools/assets/Canvas.h"

namespace assets {

struct IconSpec {
  std::string name;
  void (*draw)(Canvas&);
};

// Every icon, by the picture name the game uses.
const std::vector<IconSpec>& Icons();

}  // namespace assets
