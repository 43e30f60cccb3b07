// A helper thread runs its one piece of work once woken (at once, on the
// caller's thread, in a build without threads), gives its result or what it
// threw, and can be let go without any work.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/window/Helper.h"
#include "platform/build.h"

namespace {

TEST(Helper, RunsItsWorkOnAThreadOfItsOwnAndGivesWhatItReturnsOrThrows) {
  window::Helper helper, thrower, idle;
  const auto caller = std::this_thread::get_id();
  auto result = helper.Run([caller] {
    return std::make_unique<std::string>(std::this_thread::get_id() == caller ? "same thread" : "own thread");
  });
  auto failure = thrower.Run([]() -> int { throw std::runtime_error("the store is in use"); });
  EXPECT_EQ(*result.get(), platform::kThreads ? "own thread" : "same thread");
  try {
    failure.get();
    FAIL() << "the work's error was lost";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "the store is in use");
  }
  // `idle` is given no work: letting it go ends its thread.
}

}  // namespace
