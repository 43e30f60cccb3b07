#pragma once
// The one main thread's loop: runs a button's handler, a due timed step or a
// handed-over event one at a time, and commits the store's writes when each
// event returns. Other threads hand their events over with Post.
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/prefstore.h"
#include "platform/scheduler.h"

namespace platform {

class EventLoop {
 public:
  using Event = std::function<void()>;
  EventLoop(PrefStore& store, Scheduler& scheduler, Logger& log);

  // Runs one event to its end and commits its writes together.
  void Run(const Event& event);
  // Hands an event over from any thread; it runs on the main thread later.
  void Post(Event event);
  // Called on the posting thread after each Post, so that a main loop asleep
  // until something happens wakes to run it. Safe to set while others post.
  void OnPost(std::function<void()> wake);
  // Runs the events handed over so far, each as an event of its own.
  std::size_t RunPosted();

  // Manual time: moves the clock on, running every timed step that falls due
  // at its own time, in time order, with a frame ending every 1/60 s.
  void Advance(ManualClock& clock, double seconds);
  // Ends the current frame: the steps waiting for it run.
  void EndFrame();
  // Real time: runs the timed steps due by now.
  void RunDue(double now);

  bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }
  // Called once when saving starts failing, with the reason in plain words;
  // called again only after a commit has succeeded in between.
  void OnSaveFailure(std::function<void(const std::string&)> cb) { onSaveFailure_ = std::move(cb); }
  bool saving() const { return !saveFailing_; }
  // Runs at the end of every frame, before the steps that wait for it (the log overlay draws here).
  void OnFrame(std::function<void()> cb) { onFrame_ = std::move(cb); }

 private:
  void CommitAfterEvent();
  PrefStore& store_;
  Scheduler& scheduler_;
  Logger& log_;
  std::thread::id mainThread_;
  std::mutex mutex_;
  std::deque<Event> posted_;
  std::function<void(const std::string&)> onSaveFailure_;
  std::function<void()> onFrame_;
  std::function<void()> onPost_;  // guarded by mutex_
  bool saveFailing_ = false;
  long long frame_ = 0;  // frames ended so far under manual time
  int depth_ = 0;        // events running, one inside another
};

}  // namespace platform
