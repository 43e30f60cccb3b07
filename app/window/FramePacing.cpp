#include "app/window/FramePacing.h"

#include <algorithm>
#include <cmath>

namespace window {

namespace {
constexpr double kCaretOn = 0.55;
}  // namespace

bool CaretShown(double now) { return std::fmod(now, 1.0) < kCaretOn; }

double SecondsUntilNextChange(double now, const Pending& pending) {
  double until = -1;
  auto soonest = [&until](double t) {
    // A step already overdue, or a clock that is not a number, means now.
    t = std::isfinite(t) ? std::max(0.0, t) : 0.0;
    until = until < 0 ? t : std::min(until, t);
  };
  if (pending.endOfFrameSteps) soonest(0);
  if (pending.nextDue >= 0) soonest(pending.nextDue - now);
  if (pending.caretShown) {
    const double phase = std::fmod(now, 1.0);
    soonest(phase < kCaretOn ? kCaretOn - phase : 1.0 - phase);
  }
  // The countdown shows whole seconds, rounded up: it changes when the time
  // left passes a whole second.
  if (pending.countdownLeft > 0) {
    const double part = pending.countdownLeft - std::floor(pending.countdownLeft);
    soonest(part > 0 ? part : 1.0);
  }
  return until;
}

int WaitTimeoutMs(double seconds) {
  if (!(seconds >= 0)) return -1;
  // An hour at most: far beyond anything the game waits for, and no overflow.
  return static_cast<int>(std::min(seconds, 3600.0) * 1000) + 1;
}

}  // namespace window
