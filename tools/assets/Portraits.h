#pragma once
// The eight character portraits: Profile1 to Profile4 are men, Profile5 to
// Profile8 women, each with its own face, hair, clothes and colours.
#include "tools/assets/Canvas.h"

namespace assets {

inline constexpr int kPortraitCount = 8;

// Draws portrait number n (1..8) onto the canvas.
void DrawPortrait(Canvas& canvas, int n);

}  // namespace assets
