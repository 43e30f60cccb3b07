#pragma once
// One run of a whole program, for timing and memory: started with fork and
// exec in a folder and environment of our choosing, its standard input read
// from a file, watched for the frames SDL's offscreen video driver writes
// into that folder, and read from /proc while it runs: its own peak resident
// memory (VmHWM, which starts afresh at exec, unlike the ru_maxrss of a
// forked child), the processor time it has used and how often its threads
// went to sleep. Given `presentStamps`, it runs with the harness's
// stamp library, which tells the harness the moment of every frame presented.
#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace benchharness {

class ChildProcess {
 public:
  struct Options {
    std::vector<std::string> argv;
    std::string folder;                        // its working folder; frames appear here
    std::map<std::string, std::string> env;    // set on top of this process's environment
    std::string stdinFile;                     // empty: /dev/null
    std::string stdoutFile;                    // empty: /dev/null
    std::vector<int> processors;               // the processors it may run on; empty: any
    std::string presentStamps;                 // the stamp library (PresentStamp.cpp); empty: none
  };
  struct Outcome {
    double seconds = 0;      // from just before the fork to the end being seen
    int exitStatus = -1;     // its exit status, or -1 when a signal ended it
  };

  // Starts the program; throws std::runtime_error when it cannot.
  explicit ChildProcess(const Options& options);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Waits until the n-th frame file (SDL_VIDEO_OFFSCREEN_SAVE_FRAMES) has
  // been written and closed; returns the seconds since the start. Throws
  // when the program ends first or the time runs out.
  double WaitForFrame(int n, double timeoutSeconds);
  // With the stamps: waits for the next frame presented and gives the
  // moment it was presented; false when none comes within `timeoutSeconds`.
  // Throws when the program ends first.
  bool NextPresent(double timeoutSeconds, std::chrono::steady_clock::time_point& at);
  // The seconds from the start to the n-th frame presented (counting from
  // the first); throws when it does not come in time.
  double WaitForPresent(int n, double timeoutSeconds);
  // Forgets the presents stamped so far.
  void DropPresents();
  // Waits until the program has settled: at least `minSeconds` since the
  // start, then asleep (less than a few milliseconds of processor time in
  // a tenth of a second). Throws when it ends first or the time runs out.
  void WaitSettled(double minSeconds, double timeoutSeconds);
  // The program's own peak resident memory so far, in KiB (VmHWM).
  long PeakKiB() const;
  // The processor time the program has used so far, user and system, in seconds.
  double CpuSeconds() const;
  // How many times its threads have gone to sleep so far, all of them
  // together (voluntary context switches): each is a wake-up to come.
  long WakeUps() const;
  // Asks the program to end (SIGTERM, which SDL turns into a quit) and reaps it.
  Outcome Stop();
  // Reaps a program that ends by itself.
  Outcome Wait();

 private:
  Outcome Reap(int options);
  std::chrono::steady_clock::time_point start_;
  pid_t pid_ = -1;
  // Reaps the program if it has ended, keeping how it ended for EndedHow.
  bool ProgramEnded();
  // Reaps a program whose stamps' pipe has closed: it is ending, or closed
  // the pipe itself, so it is given a moment before it counts as running.
  void AwaitEnd();
  // The program's name, whether and how it ended (its exit status, or the
  // signal that ended it), and the last lines it wrote to its standard
  // error (kept in its folder), for errors.
  std::string EndedHow() const;
  [[noreturn]] void EndedBefore(const std::string& what) const;
  std::string name_;
  std::string errorFile_;
  int endStatus_ = 0;  // the wait status, once ProgramEnded has reaped it
  bool reaped_ = false;
  int watch_ = -1;  // inotify descriptor on the folder
  int framesSeen_ = 0;
  int stamps_ = -1;  // the reading end of the stamps' pipe
  int presentsSeen_ = 0;
};

}  // namespace benchharness
