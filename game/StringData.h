#pragma once
// The requirement texts: what a refused job needs, one text per job.
#include <string>
#include <vector>

#include "platform/bindings.h"

namespace game {

class StringData {
 public:
  // Fills both lists; the start-up step.
  void Start();
  void Bind(platform::Bindings& bindings);

  std::vector<std::string> jobRequirements;          // entry N-1 belongs to office job N
  std::vector<std::string> criminalJobRequirements;  // entry N-1 belongs to criminal job N
};

}  // namespace game
