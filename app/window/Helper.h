#pragma once
// A thread of its own for one piece of start-up work: the window's start-up
// hands the fonts and the store to helpers so that they are opened while it
// makes the window. In a build without threads (platform/build.h) the work
// runs at once, on the caller's thread, and its result waits in the future.
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/build.h"

namespace window {

class Helper {
 public:
  Helper() {
    if constexpr (platform::kThreads) thread_ = std::thread([this] { Loop(); });
  }
  ~Helper() {
    if (!thread_.joinable()) return;
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  Helper(const Helper&) = delete;
  Helper& operator=(const Helper&) = delete;

  // Gives the thread `work`; its result (or what it threw) comes through the
  // future. One piece of work per helper.
  template <typename F>
  auto Run(F work) -> std::future<decltype(work())> {
    auto task = std::make_shared<std::packaged_task<decltype(work())()>>(std::move(work));
    auto result = task->get_future();
    if (!thread_.joinable()) {
      (*task)();
      return result;
    }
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
    changed_.wait(lock, [this] { return stopping_ || work_; });
    if (!work_) return;
    auto work = std::move(work_);
    lock.unlock();
    work();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> work_;
  bool stopping_ = false;
  std::thread thread_;  // started once the rest is made
};

}  // namespace window
