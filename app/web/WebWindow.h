#pragma once
// The game in a browser's page: the window's pieces made once, owned on the
// heap, and one step of the session for each frame the browser asks for.
#include <string>

namespace web {

struct WebOptions {
  std::string storePath;   // the save, in the folder the page keeps in IndexedDB
  std::string contentDir;  // the content files, preloaded
  std::string assetsDir;   // the pictures and sounds, preloaded
};

// Starts the game and hands its frames to the browser; returns at once.
// False, with the reason said on the console, when the game cannot start.
bool StartWebWindow(const WebOptions& options);

}  // namespace web
