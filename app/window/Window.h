#pragma once
// The desktop window: a phone-shaped SDL2 front-end over the game's element tree.
#include <optional>
#include <string>

namespace window {

// The window's size when it opens, and so the size of screenshots: the
// 360x640 logical screen at 1.5 pixels a unit.
inline constexpr int kDefaultWindowWidth = 540;
inline constexpr int kDefaultWindowHeight = 960;
inline constexpr float kDefaultScale = 1.5f;

struct WindowOptions {
  std::string storePath;   // empty: the default place of the store
  std::string contentDir;  // the content files
  std::string assetsDir;   // the generated pictures and sounds
  bool logOverlay = false;
  // Whether the window shows what only a developer can use; without it the
  // content's "developer" setting decides.
  std::optional<bool> developer;
};

// Runs the game in a window until the player closes it. Returns the exit
// status: 0 when the window was closed, 1 when the game could not start
// (a store, content or font error, said on standard error).
int RunWindow(const WindowOptions& options);

}  // namespace window
