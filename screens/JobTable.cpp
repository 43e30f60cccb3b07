/*
 * Holds the office and criminal jobs as constant tables. The jobs screen picks a row by job number
 * minus one, tests its needs, applies cost and pay, then runs its steps in the listed order.
 */
#include "screens/JobTable.h"

namespace screens {

namespace {
constexpr auto T = Owned::Transport;
constexpr auto L = Owned::Lodging;
constexpr auto W = Owned::Weapon;
constexpr auto E = Owned::Education;
constexpr auto C = Owned::CriminalSkill;
constexpr auto S = Owned::SpecialSkill;
using enum JobStep;
// With Age before Check, the check sees health and hunger as ageing left them. With Check first,
// the screen skips Age if the check ended the life.
constexpr std::array<JobStep, 4> kUsual{Save, Age, Refresh, Check};
constexpr std::array<JobStep, 4> kCriminal{Save, Refresh, Check, Age};
}  // namespace

// Columns follow JobRow: the third job needs three items, costs 8, pays 20 and shows refusal text
// 2. The first needs nothing, so its -1 is never used as an index.
const std::array<JobRow, 12>& OfficeJobs() {
  static const std::array<JobRow, 12> jobs{{
      {{}, 5, 1, -1, kUsual, false},
      {{{T, 1}}, 6, 5, 1, {Save, Refresh, Check, Age}, false},
      {{{T, 1}, {L, 1}, {E, 0}}, 8, 20, 2, kUsual, false},
      {{{T, 1}, {T, 2}, {L, 1}, {E, 0}}, 10, 50, 3, {Age, Save, Refresh, Check}, false},
      {{{T, 1}, {T, 3}, {L, 1}, {E, 0}, {S, 0}}, 10, 100, 4, kUsual, false},
      {{{T, 1}, {T, 3}, {L, 1}, {E, 1}, {S, 0}}, 15, 150, 5, kUsual, false},
      {{{T, 1}, {T, 3}, {L, 2}, {E, 2}, {S, 0}}, 20, 500, 6, kUsual, false},
      {{{T, 1}, {T, 3}, {L, 2}, {E, 3}, {S, 0}, {S, 2}}, 30, 1000, 7, kUsual, false},
      {{{T, 1}, {T, 4}, {L, 3}, {E, 3}, {S, 0}, {S, 1}}, 40, 2000, 8, kUsual, false},
      {{{T, 1}, {T, 4}, {L, 3}, {E, 3}, {S, 0}, {S, 1}, {S, 4}}, 50, 5000, 9, kUsual, false},
      {{{T, 1}, {T, 5}, {L, 4}, {E, 4}, {S, 0}, {S, 3}, {S, 5}}, 80, 10000, 10, kUsual, false},
      {{{T, 1}, {T, 6}, {L, 5}, {E, 4}, {S, 0}, {S, 2}, {S, 3}, {S, 5}}, 100, 50000, 11, kUsual, false},
  }};
  return jobs;
}

// The screen looks up a button and a lock element for each row, so a longer table needs matching
// elements too.
const std::array<JobRow, 8>& CriminalJobs() {
  static const std::array<JobRow, 8> jobs{{
      {{{T, 1}, {W, 0}, {C, 0}}, 5, 30, 0, kCriminal, false},
      {{{T, 1}, {L, 1}, {W, 1}, {C, 0}, {C, 1}}, 8, 75, 1, kCriminal, true},
      {{{T, 1}, {W, 1}, {C, 0}, {C, 1}, {S, 0}}, 10, 200, 2, kCriminal, false},
      {{{T, 1}, {W, 1}, {L, 2}, {C, 0}, {C, 3}}, 15, 400, 3, kCriminal, false},
      {{{T, 1}, {W, 1}, {L, 2}, {C, 2}, {C, 3}}, 25, 1000, 4, kCriminal, false},
      {{{T, 1}, {T, 3}, {W, 1}, {L, 3}, {C, 2}, {C, 3}, {S, 0}}, 50, 2000, 5, kCriminal, false},
      {{{T, 1}, {W, 3}, {L, 3}, {W, 4}, {C, 4}, {C, 5}}, 75, 5000, 6, kCriminal, false},
      {{{T, 1}, {T, 4}, {W, 3}, {L, 3}, {W, 4}, {W, 5}, {C, 4}, {C, 5}, {S, 0}}, 100, 10000, 7, kCriminal, false},
  }};
  return jobs;
}

}  // namespace screens
