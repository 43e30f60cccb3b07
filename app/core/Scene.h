#pragma once
// Builds every panel, row, label and button of the game from the content,
// with the element names the code, the driver and the tests use.
#include "core/Content.h"
#include "platform/ui.h"

namespace app {

// Logical screen size: a portrait phone.
inline constexpr float kScreenWidth = 360;
inline constexpr float kScreenHeight = 640;

// Who the scene is for. A player's scene leaves out of sight what only a
// developer can use (the advert tests, the coin store, whose packs cost
// nothing, and a promotion panel for games the content gives no titles);
// their buttons are still built and bound, only hidden.
enum class Controls { Developer, Player };

// The log overlay's panel is built only where the overlay exists.
void BuildScene(platform::ui::Tree& ui, const core::Content& content, bool logOverlay,
                Controls controls = Controls::Developer);

}  // namespace app
