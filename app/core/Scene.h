#pragma once
// Builds every panel, row, label and button of the game from the content,
// with the element names the code, the driver and the tests use.
#include "core/Content.h"
#include "platform/ui.h"

namespace app {

// Logical screen size: a portrait phone.
inline constexpr float kScreenWidth = 360;
inline constexpr float kScreenHeight = 640;

// The log overlay's panel is built only where the overlay exists.
void BuildScene(platform::ui::Tree& ui, const core::Content& content, bool logOverlay);

}  // namespace app
