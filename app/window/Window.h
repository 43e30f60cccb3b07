#pragma once
// The desktop window: a phone-shaped SDL2 front-end over the game's element tree.
#include <string>

namespace window {

struct WindowOptions {
  std::string storePath;
  std::string contentDir;
  bool logOverlay = false;
};

// Runs the game in a window until the player closes it. Returns the exit status.
int RunWindow(const WindowOptions& options);

}  // namespace window
