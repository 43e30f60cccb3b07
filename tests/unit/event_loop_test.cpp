// The main loop: one event at a time on the main thread, timed steps and
// frames on the manual clock, a commit after every event, and a save failure
// told to the player once.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/event_loop.h"

namespace {

using platform::PrefValue;
using Batch = std::vector<std::pair<std::string, PrefValue>>;

// Stands in for a store on disk by keeping each batch that was written, one entry per commit, so
// tests can see how writes were grouped and not just their final values.
class RecordingStore : public platform::PrefStore {
 public:
  std::vector<Batch> batches;
  // While this is not empty every write fails with it as the reason and nothing is recorded; an
  // empty string means success.
  std::string failWith;

 protected:
  std::string WriteBatch(const Batch& batch) override {
    if (failWith.empty()) batches.push_back(batch);
    return failWith;
  }
};

class EventLoopTest : public ::testing::Test {
 protected:
  // The scheduler is built on the clock, and the loop on the store, scheduler and log, so those
  // members must stay declared above the ones that use them: members are constructed in
  // declaration order.
  EventLoopTest() : scheduler(clock), loop(store, scheduler, log) {
    log.SetEchoToStderr(false);
    log.AddCallback([this](const std::string& line, const std::string&, platform::LogType type) {
      logLines.push_back(std::string(platform::LogTypeName(type)) + ": " + line);
    });
  }
  RecordingStore store;
  platform::ManualClock clock;
  platform::Scheduler scheduler;
  platform::Logger log;
  platform::EventLoop loop;
  std::vector<std::string> logLines;
};

TEST_F(EventLoopTest, EventsFromAnotherThreadRunOnTheMainThreadOneAtATimeInOrder) {
  constexpr int kEvents = 200;
  std::vector<int> order;
  std::atomic<bool> running{false};
  std::atomic<bool> overlapped{false}, offMainThread{false};
  std::thread worker([&] {
    for (int i = 0; i < kEvents; ++i) {
      loop.Post([&, i] {
        // The exchange returns the old value, so it is true only if another event had set the flag
        // and not yet cleared it, which would mean that two were running at once.
        if (running.exchange(true)) overlapped = true;
        if (!loop.OnMainThread()) offMainThread = true;
        order.push_back(i);
        store.SetInt("Last", i);
        running = false;
      });
    }
  });
  // The main thread runs what has been handed over while the worker is still posting.
  std::size_t ran = 0;
  while (ran < kEvents) ran += loop.RunPosted();
  // Once the worker is joined, nothing else can post and the results can be read without a lock.
  worker.join();
  EXPECT_EQ(ran, static_cast<std::size_t>(kEvents));
  EXPECT_FALSE(overlapped);
  EXPECT_FALSE(offMainThread);
  ASSERT_EQ(order.size(), static_cast<std::size_t>(kEvents));
  for (int i = 0; i < kEvents; ++i) EXPECT_EQ(order[i], i);
  // Each event writes the same key, so merged commits would leave fewer than 200 batches although
  // the final value was right.
  EXPECT_EQ(store.batches.size(), static_cast<std::size_t>(kEvents)) << "each event is committed on its own";
}

// The window sleeps until something happens: every hand-over must wake it,
// and the event must already be waiting when it does.
TEST_F(EventLoopTest, EveryHandOverWakesTheMainLoopWithTheEventAlreadyQueued) {
  std::mutex m;
  std::condition_variable woken;
  int wakes = 0;
  // The hook counts under the mutex because events are posted from the worker while the main
  // thread reads the count.
  loop.OnPost([&] {
    std::lock_guard lock(m);
    ++wakes;
    woken.notify_one();
  });
  std::thread worker([&] {
    for (int i = 0; i < 20; ++i) loop.Post([&, i] { store.SetInt("Last", i); });
  });
  std::size_t ran = 0;
  int seen = 0;
  while (ran < 20) {
    std::unique_lock lock(m);
    // Waiting on the count, not on the notification alone, means that a wake arriving before the
    // wait begins is not lost: wakes is already greater than seen and the wait returns at once.
    woken.wait(lock, [&] { return wakes > seen; });
    seen = wakes;
    // The lock is released before events run, so the worker can go on posting and counting
    // meanwhile.
    lock.unlock();
    // A wake never comes before its event can be run: after `seen` wakes,
    // at least `seen` events have run.
    ran += loop.RunPosted();
    EXPECT_GE(ran, static_cast<std::size_t>(seen));
  }
  // An event is queued before its wake is counted, so the loop above may finish all 20 while the
  // last wake is still to come. Only after the join is the count final.
  worker.join();
  EXPECT_EQ(ran, 20u);
  EXPECT_EQ(wakes, 20);
}

// Posting from inside an event only queues it. Run returns without running it, and the later
// RunPosted reports the one event it ran.
TEST_F(EventLoopTest, AnEventPostedByAnEventRunsAfterItHasEnded) {
  std::vector<std::string> trace;
  loop.Run([&] {
    trace.push_back("outer begins");
    loop.Post([&] { trace.push_back("posted"); });
    trace.push_back("outer ends");
  });
  EXPECT_EQ(trace, (std::vector<std::string>{"outer begins", "outer ends"}));
  EXPECT_EQ(loop.RunPosted(), 1u);
  EXPECT_EQ(trace.back(), "posted");
}

TEST_F(EventLoopTest, TimedStepsRunInDueOrderAtTheirOwnTimes) {
  std::vector<std::pair<std::string, double>> ran;
  auto step = [&](std::string name) {
    // The name is copied since the parameter ends when this lambda returns, while the clock is
    // read through a reference so that it gives the time at which the step runs.
    return [&, name] { ran.emplace_back(name, clock.Now()); };
  };
  // Scheduled out of order on purpose, with two steps due at 0.1: due time decides first, and
  // equal times keep the order in which they were scheduled.
  scheduler.After(0.5, step("half"));
  scheduler.After(0.1, step("first at 0.1"));
  scheduler.After(0.1, step("second at 0.1"));
  scheduler.After(2.0, step("late"));
  // A step may schedule another that falls due before the advance ends.
  scheduler.After(0.2, [&] {
    ran.emplace_back("chain", clock.Now());
    // Counted from the running step's own time, 0.2, this falls due at 0.25, so it must run in the
    // same advance and ahead of the step at 0.5.
    scheduler.After(0.05, step("chained"));
  });

  loop.Advance(clock, 1.0);
  const std::vector<std::pair<std::string, double>> expected{
      {"first at 0.1", 0.1}, {"second at 0.1", 0.1}, {"chain", 0.2}, {"chained", 0.25}, {"half", 0.5}};
  ASSERT_EQ(ran.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(ran[i].first, expected[i].first);
    EXPECT_NEAR(ran[i].second, expected[i].second, 1e-9) << ran[i].first;
  }
  // The clock goes on to the end of the advance even though the last step ran at 0.5. The next
  // second then reaches 2.0, where the late step is due.
  EXPECT_DOUBLE_EQ(clock.Now(), 1.0);
  loop.Advance(clock, 1.0);
  ASSERT_EQ(ran.size(), expected.size() + 1);
  EXPECT_EQ(ran.back().first, "late");
  EXPECT_NEAR(ran.back().second, 2.0, 1e-9);
}

TEST_F(EventLoopTest, AFrameEndsEverySixtiethOfASecondBetweenTheTimedSteps) {
  std::vector<double> frames;
  std::function<void()> everyFrame = [&] {
    frames.push_back(clock.Now());
    // A request for the end of a frame holds for one frame, so the function asks again each time
    // it runs.
    scheduler.AtEndOfFrame(everyFrame);
  };
  scheduler.AtEndOfFrame(everyFrame);
  int framesBeforeStep = -1;
  scheduler.After(0.51, [&] { framesBeforeStep = static_cast<int>(frames.size()); });

  loop.Advance(clock, 1.0);
  // Frames end at 1/60, 2/60 and so on up to 60/60, so the one at the very end of the advance is
  // included. Another half second adds 30, making 90.
  ASSERT_EQ(frames.size(), 60u);
  for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_NEAR(frames[i], (i + 1) / 60.0, 1e-9);
  EXPECT_EQ(framesBeforeStep, 30) << "the step at 0.51 s runs between the frames at 0.5 s and 31/60 s";
  loop.Advance(clock, 0.5);
  EXPECT_EQ(frames.size(), 90u);
}

TEST_F(EventLoopTest, EachEventCommitsItsOwnWritesTogether) {
  loop.Run([&] {
    store.SetInt("Cash", 10);
    store.SetInt("Health", 90);
    store.SetString("Name", "Ada");
  });
  ASSERT_EQ(store.batches.size(), 1u);
  EXPECT_EQ(store.batches[0], (Batch{{"Cash", 10}, {"Health", 90}, {"Name", std::string("Ada")}}));

  scheduler.After(0.1, [&] { store.SetInt("Days", 1); });
  scheduler.AtEndOfFrame([&] { store.SetInt("Frame", 1); });
  loop.Advance(clock, 0.2);
  loop.Run([] {});  // an event that writes nothing commits nothing
  // One batch from the first event, one from the frame and one from the timed step; the empty
  // event adds none. The frame's comes first because it ends at 1/60 s, before the step at 0.1 s.
  ASSERT_EQ(store.batches.size(), 3u);
  EXPECT_EQ(store.batches[1], (Batch{{"Frame", 1}}));
  EXPECT_EQ(store.batches[2], (Batch{{"Days", 1}}));

  // An event that fails halfway keeps what it changed, so the disk agrees with the screen.
  loop.Run([&] {
    store.SetInt("Cash", 11);
    throw std::runtime_error("no such item");
  });
  // The exception does not leave Run: what was written before the throw is committed, and the
  // message goes to the log.
  ASSERT_EQ(store.batches.size(), 4u);
  EXPECT_EQ(store.batches[3], (Batch{{"Cash", 11}}));
  EXPECT_EQ(logLines, (std::vector<std::string>{"Exception: event failed: no such item"}));
}

TEST_F(EventLoopTest, AnEventRunInsideAnotherCommitsOnlyWithTheOuterOne) {
  loop.Run([this] {
    store.SetInt("A", 1);
    loop.Run([this] { store.SetInt("B", 2); });
    EXPECT_TRUE(store.batches.empty()) << "half of the outer event reached the disk";
    store.SetInt("C", 3);
  });
  ASSERT_EQ(store.batches.size(), 1u);
  // The inner event's write waits for the outer one to end, so A, B and C arrive in one batch.
  EXPECT_EQ(store.batches[0].size(), 3u);
}

TEST_F(EventLoopTest, ASaveFailureIsToldOnceAndAgainOnlyAfterSavingWorked) {
  std::vector<std::string> told;
  loop.OnSaveFailure([&](const std::string& why) { told.push_back(why); });
  store.failWith = "progress is not being saved: the disk is full";
  // Three failed commits in a row give one message and one log line, and the values 0, 1 and 2 for
  // Cash stay unsaved.
  for (int i = 0; i < 3; ++i) loop.Run([&, i] { store.SetInt("Cash", i); });
  EXPECT_EQ(told, (std::vector<std::string>{"progress is not being saved: the disk is full"}));
  EXPECT_FALSE(loop.saving());
  EXPECT_TRUE(store.batches.empty());
  EXPECT_EQ(logLines, (std::vector<std::string>{"Error: progress is not being saved: the disk is full"}));

  store.failWith.clear();
  loop.Run([&] { store.SetInt("Days", 1); });
  EXPECT_TRUE(loop.saving());
  ASSERT_EQ(store.batches.size(), 1u);
  // Writes that failed are kept for the next commit, with only the latest value of each key: Cash
  // is 2, and Days joins it.
  EXPECT_EQ(store.batches[0], (Batch{{"Cash", 2}, {"Days", 1}})) << "the first good commit writes everything";

  // The successful commit in between makes this a new failure, so it is told again, but once for
  // the two events that follow.
  store.failWith = "progress is not being saved: the disk reported an input/output error";
  loop.Run([&] { store.SetInt("Days", 2); });
  loop.Run([&] { store.SetInt("Days", 3); });
  EXPECT_EQ(told.size(), 2u);
  EXPECT_EQ(told.back(), store.failWith);
}

}  // namespace
