// A helper thread kept off the processor of the thread that made it: it may
// run on every other processor the game may use, and where there is only
// one, it is left as it was.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <future>
#include <thread>

#include "platform/threads.h"

namespace {

cpu_set_t AffinityOf(std::thread& t) {
  cpu_set_t set;
  CPU_ZERO(&set);
  EXPECT_EQ(pthread_getaffinity_np(t.native_handle(), sizeof set, &set), 0);
  return set;
}

// A thread that waits until it is let go, so that its affinity can be read.
struct Waiting {
  std::promise<void> go;
  std::thread thread{[f = go.get_future()]() mutable { f.wait(); }};
  ~Waiting() {
    go.set_value();
    thread.join();
  }
};

TEST(KeepOffCallersProcessor, LeavesEveryOtherAllowedProcessorOrChangesNothingWithOne) {
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  if (CPU_COUNT(&allowed) < 2) GTEST_SKIP() << "the tests run on one processor";

  {
    Waiting w;
    int before = -1, after = -2;
    // The calling thread may move between processors while it looks: tried until it stays.
    for (int tries = 0; tries < 100 && before != after; ++tries) {
      before = sched_getcpu();
      platform::KeepOffCallersProcessor(w.thread);
      after = sched_getcpu();
    }
    ASSERT_EQ(before, after);
    cpu_set_t expected = allowed;
    CPU_CLR(before, &expected);
    cpu_set_t got = AffinityOf(w.thread);
    EXPECT_TRUE(CPU_EQUAL(&got, &expected)) << "kept off processor " << before << ": "
                                            << CPU_COUNT(&got) << " of " << CPU_COUNT(&allowed) << " left";
  }

  // The caller limited to one processor: nothing is left to move to.
  Waiting w;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  platform::KeepOffCallersProcessor(w.thread);
  ASSERT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);
  cpu_set_t got = AffinityOf(w.thread);
  EXPECT_TRUE(CPU_EQUAL(&got, &allowed)) << "the thread was moved though there was nowhere to go";
}

}  // namespace
