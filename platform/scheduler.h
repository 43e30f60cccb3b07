#pragma once
// Timed steps, end-of-frame steps and delayed calls, all run on the main
// thread in due order. The scheduler belongs to one game: when the game
// ends, its pending steps end with it.
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/clock.h"

namespace platform {

class Scheduler {
 public:
  using Step = std::function<void()>;
  explicit Scheduler(const Clock& clock) : clock_(clock) {}

  // Runs step once, `seconds` after now.
  void After(double seconds, Step step);
  // Runs step once at the end of the current frame.
  void AtEndOfFrame(Step step) { endOfFrame_.push_back(std::move(step)); }

  // The due time of the earliest timed step, or a negative value when none waits.
  double NextDue() const;
  // Takes the earliest timed step due at or before `time`, if any.
  bool TakeDue(double time, Step& out);
  // Takes the steps waiting for the end of the frame.
  std::vector<Step> TakeEndOfFrame();
  std::size_t pending() const { return timed_.size() + endOfFrame_.size(); }
  std::size_t pendingEndOfFrame() const { return endOfFrame_.size(); }

 private:
  const Clock& clock_;
  // Ordered by due time, then by the order in which they were scheduled.
  std::map<std::pair<double, std::uint64_t>, Step> timed_;
  std::vector<Step> endOfFrame_;
  std::uint64_t sequence_ = 0;
};

}  // namespace platform
