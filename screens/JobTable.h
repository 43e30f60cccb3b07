#pragma once
// The twenty jobs as rows of data: what each requires, what it costs in
// health and hunger, what it pays, which requirement text a refusal shows,
// and the order of its steps. One function works them all.
#include <array>
#include <vector>

namespace screens {

// Which owned-flag array of the life record a requirement reads.
enum class Owned { Transport, Lodging, Weapon, Education, CriminalSkill, SpecialSkill };

struct Requirement {
  Owned kind;
  int index;
  friend bool operator==(const Requirement&, const Requirement&) = default;
};

enum class JobStep { Save, Age, Refresh, Check };

struct JobRow {
  std::vector<Requirement> needs;     // all must be exactly 1, tested in this order
  int cost;                           // taken from health and from hunger
  int pay;                            // added to cash
  int refusal;                        // index of the requirement text shown on refusal
  std::array<JobStep, 4> steps;       // the order of the steps after the work
  bool extraClick;                    // plays the click once more as its last step, on both paths
};

const std::array<JobRow, 12>& OfficeJobs();
const std::array<JobRow, 8>& CriminalJobs();

}  // namespace screens
