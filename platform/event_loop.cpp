#include "platform/event_loop.h"

#include <cmath>
#include <exception>

namespace platform {

EventLoop::EventLoop(PrefStore& store, Scheduler& scheduler, Logger& log)
    : store_(store), scheduler_(scheduler), log_(log), mainThread_(std::this_thread::get_id()) {}

void EventLoop::Run(const Event& event) {
  // An event run from inside another is part of it: only the outer one commits.
  const bool outermost = depth_ == 0;
  ++depth_;
  try {
    event();
  } catch (const std::exception& e) {
    // What the event changed in memory is committed all the same, so the
    // store never disagrees with what the player sees.
    log_.Write(std::string("event failed: ") + e.what(), LogType::Exception);
  }
  --depth_;
  if (outermost) CommitAfterEvent();
}

void EventLoop::CommitAfterEvent() {
  CommitResult result = store_.Commit();
  if (result.ok) {
    if (saveFailing_) log_.Write("progress is being saved again");
    saveFailing_ = false;
    return;
  }
  if (!saveFailing_) {
    saveFailing_ = true;
    log_.Write(result.error, LogType::Error);
    if (onSaveFailure_) onSaveFailure_(result.error);
  }
}

void EventLoop::Post(Event event) {
  std::lock_guard lock(mutex_);
  posted_.push_back(std::move(event));
  if (onPost_) onPost_();
}

void EventLoop::OnPost(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  onPost_ = std::move(wake);
}

std::size_t EventLoop::RunPosted() {
  std::size_t count = 0;
  for (;;) {
    Event next;
    {
      std::lock_guard lock(mutex_);
      if (posted_.empty()) break;
      next = std::move(posted_.front());
      posted_.pop_front();
    }
    Run(next);
    ++count;
  }
  return count;
}

void EventLoop::EndFrame() {
  if (onFrame_) onFrame_();
  for (auto& step : scheduler_.TakeEndOfFrame()) Run(step);
}

void EventLoop::RunDue(double now) {
  Scheduler::Step step;
  while (scheduler_.TakeDue(now, step)) Run(step);
}

void EventLoop::Advance(ManualClock& clock, double seconds) {
  const double target = clock.Now() + seconds;
  // Frames are counted on the clock itself, which may have run on before this loop existed.
  const auto framesSoFar = static_cast<long long>(std::floor(clock.Now() * 60.0 + 1e-9));
  if (frame_ < framesSoFar) frame_ = framesSoFar;
  for (;;) {
    const double nextFrame = static_cast<double>(frame_ + 1) / 60.0;
    const double due = scheduler_.NextDue();
    const bool stepFirst = due >= 0 && due <= nextFrame;
    const double next = stepFirst ? due : nextFrame;
    if (next > target + 1e-9) break;
    // With no step waiting for a frame to end, the frames before the next step pass at
    // once: only the last of them is ended, which draws what the others would have.
    if (!stepFirst && scheduler_.pendingEndOfFrame() == 0) {
      const double until = due >= 0 && due < target ? due : target;
      const auto skipTo = static_cast<long long>(std::floor(until * 60.0 + 1e-9));
      if (skipTo > frame_ + 1) {
        frame_ = skipTo - 1;
        continue;
      }
    }
    if (next > clock.Now()) clock.Set(next);
    if (stepFirst) {
      RunDue(clock.Now());
    } else {
      ++frame_;
      EndFrame();
    }
  }
  clock.Set(target);
}

}  // namespace platform
