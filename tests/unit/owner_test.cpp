// Who may use an object handed between threads: its maker until it hands it
// on, the thread it was handed to until the maker takes it back. A use, or
// a hand-over, by any other thread stops the game at once, naming the object.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "platform/owner.h"

namespace {

template <class F>
void OnThread(F f) {
  std::thread t(f);
  t.join();
}

class OwnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::kCheckOwners) GTEST_SKIP() << "built without the owner checks";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

TEST_F(OwnerTest, OnlyTheThreadHoldingItUsesIt) {
  platform::Owner fonts("the fonts");
  fonts.Check();
  EXPECT_DEATH(OnThread([&] { fonts.Check(); }), "the fonts used by a thread that does not hold them");

  // Handed on and back: each thread uses it while it holds it.
  std::promise<void> handed;
  std::thread helper([&fonts, given = handed.get_future()] {
    given.wait();
    fonts.Check();
  });
  fonts.HandTo(helper.get_id());
  handed.set_value();
  helper.join();
  EXPECT_DEATH(fonts.Check(), "the fonts used by a thread that does not hold them");
  fonts.TakeBack();
  fonts.Check();
}

// A hand-over made by a thread that does not hold it means that taking it
// back was left out: it stops there, not at some later use.
TEST_F(OwnerTest, AHandOverFromAThreadThatDoesNotHoldItStops) {
  platform::Owner fonts("the fonts");
  OnThread([&] { fonts.TakeBack(); });  // a helper made and kept it
  EXPECT_DEATH(fonts.HandTo(std::this_thread::get_id()), "the fonts used by a thread that does not hold them");
  fonts.TakeBack();
  std::thread worker([] {});
  fonts.HandTo(worker.get_id());
  worker.join();
  EXPECT_DEATH(fonts.HandTo(std::this_thread::get_id()), "the fonts used by a thread that does not hold them");
}

}  // namespace
