// A program the harness runs that ends before its first frame is named, with
// how it ended (its exit status, or the signal that ended it) and the last
// lines of its standard error, so that a failed round explains itself.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tools/bench_harness/ChildProcess.h"
#include "tools/bench_harness/TempFolder.h"

namespace {

using benchharness::ChildProcess;

// The error a wait for the first frame ends with.
std::string ErrorOf(ChildProcess& child, bool stamped) {
  try {
    if (stamped) {
      child.WaitForPresent(1, 20);
    } else {
      child.WaitForFrame(1, 20);
    }
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}

TEST(ChildProcess, SaysWhichProgramEndedBeforeItsFirstFrameHowAndWhatItLastWrote) {
  struct Case {
    const char* script;
    bool stamped;  // watched for presents (else for frame files)
    std::string says, saysNot;
  } cases[] = {
      {"echo starting >&2; echo 'lifesim: the fonts used by another thread' >&2; exit 3", true,
       "sh ended before presenting a frame: it ended with exit status 3; its standard error ends:\n"
       "    starting\n    lifesim: the fonts used by another thread",
       ""},
      {"echo 'about to go' >&2; kill -KILL $$", true,
       "sh ended before presenting a frame: signal 9 (Killed) ended it; its standard error ends:\n    about to go", ""},
      {"exit 0", true, "sh ended before presenting a frame: it ended with exit status 0, writing nothing to its standard error",
       ""},
      // Only the last lines are quoted, each kept short.
      {"for n in 1 2 3 4 5 6 7 8 9; do echo line $n >&2; done; exit 1", false,
       "sh ended before frame 1: it ended with exit status 1; its standard error ends:\n    line 4\n", "line 3"},
  };
  for (const Case& c : cases) {
    benchharness::TempFolder folder;
    // The sanitizers' build makes the stamp library with their runtime,
    // which would stop a shell it is preloaded into before it runs.
    ChildProcess::Options options{
        {"/bin/sh", "-c", c.script}, folder.path(), {{"ASAN_OPTIONS", "verify_asan_link_order=0"}}, "", "", {}, ""};
    if (c.stamped) options.presentStamps = PRESENT_STAMP_LIBRARY;
    ChildProcess child(options);
    const std::string error = ErrorOf(child, c.stamped);
    EXPECT_NE(error.find(c.says), std::string::npos) << c.script << "\n" << error;
    if (!c.saysNot.empty()) {
      EXPECT_EQ(error.find(c.saysNot), std::string::npos) << c.script << "\n" << error;
    }
  }
}

}  // namespace
