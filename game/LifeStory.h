#pragma once
// The story of the lives played: birthdays, the first day at each job, every
// purchase and unlock, deaths and revivals, each with the life, day and age,
// kept in the store's history beside the record and committed with it. It
// also keeps the little it needs to tell a life's summary on the death panel.
#include <string>

#include "core/Content.h"
#include "core/Data.h"
#include "game/Platform.h"

namespace game {

class LifeStory {
 public:
  // Where a job stands among the twenty, for remembering which were worked.
  enum class JobKind { Office, Criminal };

  LifeStory(Platform& platform, const core::Data& record);

  // The life being played: 1 for the first, one more after each death.
  int life() const;

  // Adds an entry at the record's present age.
  void Record(const std::string& kind, const std::string& text);
  // A job was worked: the first time in this life it makes an entry, and
  // its pay counts towards what the life earned.
  void JobWorked(JobKind kind, int job, const std::string& title, int pay);
  // What a year of the life brought, as the story counts it since the last
  // birthday (or the life's start): the days worked, what they paid, and the
  // things bought, rented or learned.
  struct Year {
    int days = 0;
    int earned = 0;
    int gotten = 0;
  };
  // The year that has just ended; the next one counts from nothing.
  Year EndYear();
  // The summary of the life on screen, for the death panel; read it before
  // the record is reset.
  std::string Summary() const;
  // The life has ended: the death is told, and the next life begins its own count.
  void Died(const std::string& reason);

 private:
  void Set(const char* key, int value);
  int DaysWorked() const;
  Platform& platform_;
  const core::Data& record_;
};

}  // namespace game
