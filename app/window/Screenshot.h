#pragma once
// Draws what a player would see into a PNG file, at the window's default
// size, without a display.
#include <string>

#include "app/core/Driver.h"
#include "app/window/Chrome.h"
#include "platform/ui.h"

namespace window {

// Whether the picture shows the log overlay. The driver's scene always has
// it; a window whose settings leave it out shows none, and Hidden draws the
// picture that window would show.
enum class LogOverlay { Shown, Hidden };

// Returns an error text, or empty when the file was written. Pictures come
// from assetsDir. currentPanel names the screen whose bottom-bar tab is
// highlighted (the game's GameManager.currentPanel); with none, no tab is.
// The window's own overlays are drawn over the game as `over` says.
// `focus` is what the keyboard focus is on: a button is drawn ringed, an
// input with its focused frame; none for a picture as the pointer leaves it.
std::string SaveScreenshot(const platform::ui::Tree& ui, const std::string& file, const std::string& assetsDir,
                           const std::string& currentPanel = "", LogOverlay log = LogOverlay::Shown,
                           const Chrome::State& over = {}, const platform::ui::Element* focus = nullptr,
                           const std::vector<std::string>& tips = {});

// The picture of a game the driver plays: its current screen's tab
// highlighted, and over it what the window would show of the advert open and
// the share chooser waiting; after a key, the focus ring where the window
// would draw it.
std::string SaveGameScreenshot(app::Game& game, const app::Covering& covering, const std::string& file,
                               const std::string& assetsDir, LogOverlay log);

}  // namespace window
