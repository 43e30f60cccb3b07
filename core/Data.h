#pragma once
// The life record: every piece of state of the one life being played. It
// loads itself from the preference store when it comes into being, and
// whoever changes a field writes it under its key at once.
#include <string>
#include <vector>

#include "platform/prefstore.h"

namespace core {

// The identity and age of the character.
struct PlayerData {
  std::string name;
  std::string gender;
  int years = 18;
  int days = 0;
  int avatar = 0;
};

// How many entries each owned-flag array has; configuration from content/.
struct RecordLengths {
  int lodging = 6;
  int transport = 7;
  int weapon = 6;
  int educationSkills = 5;
  int criminalSkills = 6;
  int specialSkills = 6;
  int officeJobs = 12;
  int criminalJobs = 8;
};

class Data {
 public:
  Data(platform::PrefStore& store, const RecordLengths& lengths);
  Data(const Data&) = delete;
  Data& operator=(const Data&) = delete;

  // Writes the values of a new life to the store and loads them again.
  void Reset();
  platform::PrefStore& store() { return store_; }

  // The key of one array entry: prefix followed by the index in decimal ("Lodging12").
  static std::string Key(const std::string& prefix, int index) { return prefix + std::to_string(index); }

  int sound = 0;
  int currentLodging = 0;
  int daysInRent = 0;
  int currentTransport = 0;
  int currentEducation = -1;
  PlayerData player;
  int health = 150;
  int hunger = 150;
  int cash = 5;
  int bankCash = 0;
  std::vector<int> lodging;
  std::vector<int> transport;
  std::vector<int> weapon;
  std::vector<int> educationSkills;
  std::vector<int> criminalSkills;
  std::vector<int> specialSkills;
  std::vector<int> officeJobs;
  std::vector<int> criminalJobs;

 private:
  struct Family {
    const char* prefix;
    std::vector<int> Data::*array;
  };
  static const Family kFamilies[8];
  void Initialize();
  platform::PrefStore& store_;
};

}  // namespace core
