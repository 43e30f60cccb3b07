#pragma once
// What the simulator reads of one life after every press: the numbers a
// player sees on the screens, and the owned flags by kind.
#include <array>
#include <vector>

#include "screens/JobTable.h"

namespace balance {

struct LifeState {
  int cash = 0;
  int bankCash = 0;
  int health = 0;
  int hunger = 0;
  int years = 18;
  int days = 0;
  int currentLodging = 0;
  int daysInRent = 0;
  // Indexed by screens::Owned: transport, lodging, weapon, education, criminal and special skills.
  std::array<std::vector<int>, 6> owned;

  // Days lived since the life began at 18.
  int DayOfLife() const { return (years - 18) * 365 + days; }
  const std::vector<int>& Flags(screens::Owned kind) const { return owned[static_cast<std::size_t>(kind)]; }
};

}  // namespace balance
