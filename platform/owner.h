#pragma once
// Which thread may use an object now, for an object handed between threads
// by a rule (the window's fonts go to the text thread while a frame's texts
// are made there, and come back when the frame takes them). Where the checks
// are built in (platform/build.h), a use by any other thread stops the game
// at once, naming the object: a hand-over left out fails where it happens,
// not as a rare broken glyph.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/build.h"

namespace platform {

class Owner {
 public:
  // Held by the thread that makes it.
  explicit Owner(const char* what) : what_(what), holder_(std::this_thread::get_id()) {}

  // From now on only `thread` may use the object. Only the thread holding
  // it hands it on: a hand-over from any other means one back to it was
  // left out.
  void HandTo(std::thread::id thread) {
    Check();
    holder_.store(thread, std::memory_order_release);
  }
  // The calling thread holds it again. The caller has made sure that the
  // thread holding it is done with it.
  void TakeBack() { holder_.store(std::this_thread::get_id(), std::memory_order_release); }

  void Check() const {
    if constexpr (kCheckOwners) {
      if (holder_.load(std::memory_order_acquire) != std::this_thread::get_id()) Fail();
    }
  }

 private:
  [[noreturn]] void Fail() const {
    std::fprintf(stderr, "lifesim: %s used by a thread that does not hold them\n", what_);
    std::abort();
  }
  const char* what_;
  std::atomic<std::thread::id> holder_;
};

}  // namespace platform
