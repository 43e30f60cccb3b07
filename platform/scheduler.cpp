/*
 * Holds steps until the caller takes them out to run; no step is called here.
 */
#include "platform/scheduler.h"

namespace platform {

void Scheduler::After(double seconds, Step step) {
  timed_.emplace(std::make_pair(clock_.Now() + seconds, sequence_++), std::move(step));
}

double Scheduler::NextDue() const { return timed_.empty() ? -1.0 : timed_.begin()->first.first; }

bool Scheduler::TakeDue(double time, Step& out) {
  if (timed_.empty() || timed_.begin()->first.first > time) return false;
  out = std::move(timed_.begin()->second);
  // Removed before it runs, so the step can schedule others freely.
  timed_.erase(timed_.begin());
  return true;
}

std::vector<Scheduler::Step> Scheduler::TakeEndOfFrame() {
  std::vector<Step> steps;
  // A step that queues another for the end of the frame adds it to a fresh list.
  steps.swap(endOfFrame_);
  return steps;
}

}  // namespace platform
