#pragma once
// The game's application icon, described once as a few plain shapes, so that
// the same picture comes out as PNG at every size the desktop asks for and as
// SVG for the scalable icon theme.
#include <string>

#include "tools/assets/Canvas.h"

namespace assets {

// A heart on the game's colours, filling the canvas.
void DrawAppIcon(Canvas& canvas);
// The same picture as a standalone SVG document.
std::string AppIconSvg();

}  // namespace assets
