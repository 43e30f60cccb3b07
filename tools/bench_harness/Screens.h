#pragma once
// Every screen and sub-panel a player reaches, with the presses that lead
// there from the game as it opens, and which of them draws the most.
#include <string>
#include <vector>

#include "platform/ui.h"

namespace benchharness {

struct Screen {
  std::string name;
  // Character creation is the first run's screen; all others start from
  // the main screen of a stored character.
  bool firstRun = false;
  std::vector<std::string> presses;  // "Handler [arg]", in order
};

const std::vector<Screen>& PlayerScreens();

// The elements a frame draws: every one that is visible.
int DrawnElements(const platform::ui::Tree& ui);

// The screen whose frame draws the most elements (the busiest), found by
// opening each in a game of its own.
const Screen& BusiestScreen();

}  // namespace benchharness
