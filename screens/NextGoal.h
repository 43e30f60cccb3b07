#pragma once
// The next step toward a better job, worked out from the job table and the
// catalogue: of the jobs the player cannot work yet, the one whose missing
// items cost least (the better paid of two that cost the same), what to buy
// or learn first for it, and how much cash that still wants. Once every job
// is open, what is left to own. The main screen shows it as one line.
#include <string>
#include <vector>

#include "core/Content.h"
#include "core/Data.h"
#include "screens/JobTable.h"

namespace screens {

struct NextGoal {
  enum class Kind { Job, Belongings, Nothing };
  Kind kind = Kind::Nothing;
  // The job aimed at (Kind::Job): office or criminal, numbered from 1.
  bool office = true;
  int job = 0;
  // What is still missing, in the order to get it: degrees one after
  // another, a rented lodging last (its rent runs from the day it is
  // taken), the rest cheapest first. The first is the next step.
  std::vector<Requirement> steps;
  long long price = 0;  // of the first step
  long long toGo = 0;   // cash still missing for it; 0 when it can be bought now
};

// The price of an item as the catalogue lists it; 0 past the list's end.
long long PriceOf(const core::DataManager& catalogue, const Requirement& r);

NextGoal FindNextGoal(const core::Content& content, const core::Data& d);

// The line the main screen shows, from the content's sentences.
std::string GoalText(const core::Content& content, const NextGoal& goal);

}  // namespace screens
