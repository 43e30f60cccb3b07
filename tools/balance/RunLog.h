#pragma once
// Everything that happened in one run of a strategy, press by press: when
// each job first became workable and each item or skill was first bought,
// the deaths, the low-need warnings, and cash, health and hunger after
// every press.
#include <string>
#include <vector>

#include "tools/balance/Economy.h"
#include "tools/balance/Player.h"

namespace balance {

struct Milestone {
  long press = 0;
  int day = 0;      // days worked in the whole run, over every life
  int life = 1;
  int lifeDay = 0;  // days since this life began at 18
  bool isJob = false;
  JobRef job;
  ItemRef item;
  int price = 0;
  int cash = 0;     // cash right after it
  std::string text;
};

struct Death {
  long press = 0;
  int day = 0;
  int life = 1;
  int lifeDay = 0;
  std::string reason;
};

struct Sample {
  long press = 0;
  int day = 0;
  int cash = 0, health = 0, hunger = 0;
};

class RunLog {
 public:
  explicit RunLog(const Economy& economy) : economy_(economy) {}

  void Record(const PressEvent& event);

  const std::vector<Milestone>& milestones() const { return milestones_; }
  const std::vector<Death>& deaths() const { return deaths_; }
  const std::vector<Sample>& samples() const { return samples_; }
  int day() const { return day_; }
  long presses() const { return presses_; }
  int lives() const { return life_; }
  // Job and purchase results that left health or hunger at 20 or below.
  int warnings() const { return warnings_; }
  int foodBought() const { return foodBought_; }
  int medicineBought() const { return medicineBought_; }
  long long foodSpent() const { return foodSpent_; }
  // How often each food and each medicine was bought, by its number.
  const std::vector<int>& foodCounts() const { return foodCounts_; }
  const std::vector<int>& medicineCounts() const { return medicineCounts_; }

 private:
  void NoteJobs(const LifeState& s, long press);

  const Economy& economy_;
  std::vector<Milestone> milestones_;
  std::vector<Death> deaths_;
  std::vector<Sample> samples_;
  std::vector<bool> reached_;  // by job, in this life
  std::vector<std::vector<bool>> bought_;  // by kind and index, in this life
  int day_ = 0;
  int lifeBase_ = 0;  // days of the earlier lives
  int life_ = 1;
  long presses_ = 0;
  int warnings_ = 0;
  int foodBought_ = 0;
  int medicineBought_ = 0;
  long long foodSpent_ = 0;
  std::vector<int> foodCounts_, medicineCounts_;
};

}  // namespace balance
