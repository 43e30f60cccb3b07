#pragma once
// Draws what a player would see into a PNG file, at the window's default
// size, without a display.
#include <string>

#include "platform/ui.h"

namespace window {

// Whether the picture shows the log overlay. The driver's scene always has
// it; a window whose settings leave it out shows none, and Hidden draws the
// picture that window would show.
enum class LogOverlay { Shown, Hidden };

// Returns an error text, or empty when the file was written. Pictures come
// from assetsDir. currentPanel
// names the screen whose bottom-bar tab is highlighted (the game's
// GameManager.currentPanel); with none, no tab is.
std::string SaveScreenshot(const platform::ui::Tree& ui, const std::string& file, const std::string& assetsDir,
                           const std::string& currentPanel = "", LogOverlay log = LogOverlay::Shown);

}  // namespace window
