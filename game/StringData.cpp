/*
 * Holds the texts that tell the player what a refused job requires. Start fills both lists, and
 * GameManager then picks a text by the job's index and shows it in the info box. Until Start has
 * run both lists are empty, so GameManager's bounds check turns every index away with a log line
 * and no message.
 */
#include "game/StringData.h"

#include <nlohmann/json.hpp>

namespace game {

void StringData::Start() {
  // The position is the key: twelve entries give indices 0 to 11, and index 1 reads the text that
  // asks for shoes alone. A text added or removed in the middle would move every later job to the
  // wrong one.
  jobRequirements = {
      "",
      "You Need \nShoes",
      "You Need\nShoes\nRent Basement\nBasic Mathematics\n",
      "You Need\nShoes\nBicycle\nRent Basement\nBasic Mathematics\n",
      "You Need\nShoes\nCar\nRent Basement\nBasic Mathematics\nDriving License\n",
      "You Need\nShoes\nCar\nRent Basement\nStudy at School\nDriving License\n",
      "You Need\nShoes\nCar\nRent Apartment\nVocational Training\nDriving License\n",
      "You Need\nShoes\nCar\nRent Apartment\nStudy at College\nDriving License\nLearn Management\n",
      "You Need\nShoes\nTruck\nHouse\nStudy at College\nDriving License\nLiquor License\n",
      "You Need\nShoes\nTruck\nHouse\nStudy at College\nDriving License\nLiquor License\nLearn Accounting\n",
      "You Need\nShoes\nSports Car\nLuxury Apartment\nStudy at University\nDriving License\nLearn Laws\nLearn "
      "Business\n",
      "You Need\nShoes\nAirplane\nMansionStudy at University\nDriving License\nLearn Management\nLearn Laws\nLearn "
      "Business\n",
  };
  // Eight entries, indices 0 to 7; index 8 fails GameManager's size check and shows nothing.
  criminalJobRequirements = {
      "You Need\nShoes\nKnife\nPickpocket - Thief Skills\n",
      "You Need\nShoes\nRent Basement\nGun\nPickpocket - Thief Skills\nNovice - Weapon Skills\n",
      "You Need\nShoes\nGun\nPickpocket - Thief Skills\nNovice - Weapon Skills\nDriving License\n",
      "You Need\nShoes\nGun\nRent Apartment\nPickpocket - Thief Skills\nMobster - Weapon Skills\n",
      "You Need\nShoes\nGun\nRent Apartment\nBurglar - Thief Skills\nMobster - Weapon Skills\n",
      "You Need\nShoes\nCar\nGun\nHouse\nBurglar - Thief Skills\nMobster - Weapon Skills\nDriving License\n",
      "You Need\nShoes\nHouse\nAssault Rifle\nBulletproof Vest\nHitman - Weapon Skills\nMaster Thief - Thief "
      "Skills\n",
      "You Need\nShoes\nTruck\nHouse\nAssault Rifle\nBulletproof Vest\nExplosives\nHitman - Weapon "
      "Skills\nMaster Thief - Thief Skills\nDriving License\n",
  };
}

void StringData::Bind(platform::Bindings& b) {
  // The getter captures this and copies the list at each read, so the object must stay in place
  // for as long as the bindings are used.
  b.Field("StringData.jobRequirements", [this] { return jobRequirements; });
  b.Field("StringData.criminalJobRequirements", [this] { return criminalJobRequirements; });
}

}  // namespace game
