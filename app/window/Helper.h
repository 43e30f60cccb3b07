#pragma once
// A thread of its own for one piece of start-up work, started asleep and
// then woken with its work. A thread just made runs, on some systems, only
// once the thread that made it waits or a millisecond or more has passed
// (the scheduler leaves it on the same processor); one woken from sleep is
// put on an idle processor at once. The window's start-up hands the store
// and the fonts to helpers so that they are opened while it makes the window.
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace window {

class Helper {
 public:
  // Returns once the thread is asleep, waiting for its work.
  Helper() : thread_([this] { Loop(); }) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return asleep_; });
  }
  ~Helper() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  Helper(const Helper&) = delete;
  Helper& operator=(const Helper&) = delete;

  // Wakes the thread to run `work`; its result (or what it threw) comes
  // through the future. One piece of work per helper.
  template <typename F>
  auto Run(F work) -> std::future<decltype(work())> {
    auto task = std::make_shared<std::packaged_task<decltype(work())()>>(std::move(work));
    auto result = task->get_future();
    {
      const std::lock_guard lock(mutex_);
      work_ = [task] { (*task)(); };
    }
    changed_.notify_all();
    return result;
  }

 private:
  void Loop() {
    std::unique_lock lock(mutex_);
    asleep_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return stopping_ || work_; });
    if (!work_) return;
    auto work = std::move(work_);
    lock.unlock();
    work();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> work_;
  bool asleep_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace window
