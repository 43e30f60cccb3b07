#pragma once
// Draws what a player would see into a PNG file, at the window's default
// size, without a display.
#include <string>

#include "platform/ui.h"

namespace window {

// Returns an error text, or empty when the file was written.
std::string SaveScreenshot(const platform::ui::Tree& ui, const std::string& file);

}  // namespace window
