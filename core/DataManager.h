#pragma once
// The tuning catalogue: the fixed numbers of the game's economy. One
// read-only instance is loaded with the game; nothing writes it.
#include <vector>

namespace core {

class DataManager {
 public:
  int totalHealth = 150;
  std::vector<int> medicinePrices;
  int totalHunger = 150;
  std::vector<int> foodPrices;
  std::vector<int> lodgingPrices;
  std::vector<int> transportPrices;
  std::vector<int> weaponPrices;
  std::vector<int> educationSkillsPrice;
  std::vector<int> criminalSkillsPrice;
  std::vector<int> specialSkillsPrice;
};

}  // namespace core
