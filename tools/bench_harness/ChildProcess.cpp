/*
 * Starts a program with its files, environment and processors prepared beforehand, then observes
 * it from outside through three channels: an inotify watch on its folder, an optional pipe of
 * frame times, and /proc. The waiting methods poll in short slices and check between them whether
 * the program has died, so a crash turns into an exception quoting its last error lines instead of
 * a long timeout. pid_ ties the methods together: it is positive while the program is unreaped and
 * -1 afterwards, and the /proc readings, Stop and Wait throw once it is -1.
 */
#include "tools/bench_harness/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace benchharness {

namespace {

bool EndsWith(const char* s, const char* tail) {
  // The length test comes first because s + n - m would point before the text when the tail is
  // longer. For "frame.bmp" and ".bmp" the comparison starts at offset 9 - 4 = 5.
  const std::size_t n = std::strlen(s), m = std::strlen(tail);
  return n >= m && std::strcmp(s + n - m, tail) == 0;
}

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The descriptor the stamp library writes to in the program.
constexpr int kStampFd = 100;

// How many of the last lines of a program's standard error an error quotes.
constexpr int kErrorLines = 6;

// How a program ended: by itself with an exit status, or by a signal.
std::string HowItEnded(bool exited, int statusOrSignal, bool dumpedCore) {
  if (exited) return "it ended with exit status " + std::to_string(statusOrSignal);
  return "signal " + std::to_string(statusOrSignal) + " (" + ::strsignal(statusOrSignal) + ") ended it" +
         (dumpedCore ? ", dumping its core" : "");
}

}  // namespace

ChildProcess::ChildProcess(const Options& o) {
  if (o.argv.empty()) throw std::runtime_error("no program to run");
  name_ = std::filesystem::path(o.argv[0]).filename().string();
  // Everything the child needs is made before the fork: after it, only
  // calls that are safe in a child of a threaded process.
  std::map<std::string, std::string> env = o.env;
  int stampWrite = -1;
  if (!o.presentStamps.empty()) {
    int ends[2];
    // Close-on-exec keeps both original ends out of the started program. Only the copy that dup2
    // makes at kStampFd, which does not inherit that flag, reaches it.
    if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    stamps_ = ends[0];
    stampWrite = ends[1];
    env["LD_PRELOAD"] = o.presentStamps;
    env["LIFESIM_PRESENT_FD"] = std::to_string(kStampFd);
  }
  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // Inherited entries whose name is set in env are left out, so that the program does not get
    // two values for one name. "PATH=/bin" is looked up as "PATH".
    if (!env.count(entry.substr(0, entry.find('=')))) envText.push_back(entry);
  }
  for (const auto& [k, v] : env) envText.push_back(k + "=" + v);
  cpu_set_t processors;
  CPU_ZERO(&processors);
  for (const int p : o.processors) CPU_SET(p, &processors);
  // These hold raw pointers into envText and args, so neither vector may change from here until
  // the exec. execve needs the null pointer at the end of both lists.
  std::vector<char*> envp, argv;
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = o.argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string in = o.stdinFile.empty() ? "/dev/null" : o.stdinFile;
  const std::string out = o.stdoutFile.empty() ? "/dev/null" : o.stdoutFile;

  // The watch is in place before the fork, so even a frame written at once is counted.
  // IN_CLOSE_WRITE reports a file when its writer closes it, not when it first appears.
  watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch_ < 0 || inotify_add_watch(watch_, o.folder.c_str(), IN_CLOSE_WRITE) < 0) {
    throw std::runtime_error("cannot watch " + o.folder + ": " + std::strerror(errno));
  }
  // The files are opened in the parent, so relative paths are resolved against the parent's
  // working folder and not against the one the child changes to.
  const int inFd = ::open(in.c_str(), O_RDONLY | O_CLOEXEC);
  const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // Its standard error is kept in its folder, to say how a run went wrong.
  errorFile_ = o.folder + "/stderr.txt";
  const int nullFd = ::open(errorFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (inFd < 0 || outFd < 0 || nullFd < 0) throw std::runtime_error("cannot open the files of a run");

  // The clock starts before the fork, so the measured times include the cost of fork and exec.
  start_ = std::chrono::steady_clock::now();
  pid_ = ::fork();
  // The child leaves with _exit so that it does not run the parent's exit handlers or flush its
  // copied output buffers. A failure here, such as a missing program, does not make the
  // constructor throw: it shows later as exit status 127. A relative argv[0] is resolved after the
  // chdir, and execve does not search PATH.
  if (pid_ == 0) {
    if (::chdir(o.folder.c_str()) != 0) ::_exit(127);
    ::dup2(inFd, 0);
    ::dup2(outFd, 1);
    ::dup2(nullFd, 2);
    if (stampWrite >= 0 && ::dup2(stampWrite, kStampFd) < 0) ::_exit(127);
    // The affinity is set in the child, where it survives the exec, so the harness itself keeps
    // its own processors.
    if (!o.processors.empty() && ::sched_setaffinity(0, sizeof processors, &processors) != 0) ::_exit(127);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(inFd);
  ::close(outFd);
  ::close(nullFd);
  // The parent must give up its writing end: while it stayed open, read would never report the end
  // of the pipe, which NextPresent takes as a sign that the program is ending.
  if (stampWrite >= 0) ::close(stampWrite);
  if (pid_ < 0) throw std::runtime_error(std::string("cannot start a program: ") + std::strerror(errno));
}

ChildProcess::~ChildProcess() {
  // pid_ is -1 once the program was reaped, so a process number that the system may have given to
  // another process is never signalled.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (watch_ >= 0) ::close(watch_);
  if (stamps_ >= 0) ::close(stamps_);
}

std::string ChildProcess::EndedHow() const {
  std::string how = "it is still running";
  // Being const, this must not reap. WNOWAIT leaves an ended program waitable for a later Reap,
  // and the zeroed si_pid tells "nothing has ended yet" from a real answer, since waitid returns 0
  // in both cases.
  siginfo_t info{};
  if (reaped_) {
    const bool exited = WIFEXITED(endStatus_);
    how = HowItEnded(exited, exited ? WEXITSTATUS(endStatus_) : WTERMSIG(endStatus_), WCOREDUMP(endStatus_));
  } else if (pid_ > 0 && ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
             info.si_pid == pid_) {
    how = HowItEnded(info.si_code == CLD_EXITED, info.si_status, info.si_code == CLD_DUMPED);
  }
  std::ifstream in(errorFile_);
  std::vector<std::string> last;
  for (std::string line; std::getline(in, line);) {
    // Dropping the oldest line at the limit keeps a sliding window: of eight lines, the third to
    // the eighth remain.
    if (static_cast<int>(last.size()) == kErrorLines) last.erase(last.begin());
    last.push_back(line.size() > 300 ? line.substr(0, 300) + "..." : line);
  }
  while (!last.empty() && last.back().empty()) last.pop_back();
  if (last.empty()) return how + ", writing nothing to its standard error";
  how += "; its standard error ends:";
  for (const auto& line : last) how += "\n    " + line;
  return how;
}

void ChildProcess::EndedBefore(const std::string& what) const {
  throw std::runtime_error(name_ + " ended before " + what + ": " + EndedHow());
}

bool ChildProcess::ProgramEnded() {
  int status = 0;
  // waitpid gives 0 while the program runs, so only its own number counts as an end. After the
  // first success pid_ is -1, and later calls still answer true through the last line.
  if (pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) {
    pid_ = -1;
    endStatus_ = status;
    reaped_ = true;
    return true;
  }
  return pid_ <= 0;
}

void ChildProcess::AwaitEnd() {
  // At most 200 waits of 10 ms, about two seconds, and it returns without an error if the program
  // is still running then.
  for (int i = 0; i < 200 && !ProgramEnded(); ++i) ::usleep(10000);
}

bool ChildProcess::NextPresent(double timeoutSeconds, std::chrono::steady_clock::time_point& at) {
  if (stamps_ < 0) throw std::runtime_error("the program's presents are not stamped");
  // The deadline is fixed once, so going round the loop does not extend the caller's timeout.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  for (;;) {
    const double left = std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    pollfd p{stamps_, POLLIN, 0};
    // Looks at the program now and then, so that one that died is noticed.
    const int ready = ::poll(&p, 1, static_cast<int>(std::min(left, 0.05) * 1000) + 1);
    // The program is checked only when the pipe is quiet, so stamps written just before it ended
    // are still delivered first.
    if (ready == 0) {
      if (ProgramEnded()) EndedBefore("presenting a frame");
      continue;
    }
    std::int64_t ns = 0;
    const ssize_t got = ::read(stamps_, &ns, sizeof ns);
    if (got == static_cast<ssize_t>(sizeof ns)) {
      ++presentsSeen_;
      // Both ends read CLOCK_MONOTONIC, which the steady clock is on Linux.
      at = std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::nanoseconds(ns)));
      return true;
    }
    if (got == 0 || (got < 0 && errno != EINTR)) {
      // The pipe can close slightly before the process can be reaped. Waiting first lets the error
      // tell the real exit status or signal.
      AwaitEnd();
      EndedBefore("presenting a frame");
    }
  }
}

double ChildProcess::WaitForPresent(int n, double timeoutSeconds) {
  std::chrono::steady_clock::time_point at{};
  while (presentsSeen_ < n) {
    // The timeout runs from the program's start, not from this call, so time spent earlier has
    // already used part of it.
    const double left = timeoutSeconds - Since(start_);
    if (left <= 0 || !NextPresent(left, at)) {
      throw std::runtime_error("no frame " + std::to_string(n) + " in time from " + name_ + ": " + EndedHow());
    }
  }
  return std::chrono::duration<double>(at - start_).count();
}

void ChildProcess::DropPresents() {
  std::int64_t ns[64];
  pollfd p{stamps_, POLLIN, 0};
  // Polling with a zero timeout before each read keeps this from blocking on an empty pipe. Up to
  // 64 stamps go per read, and they are not added to presentsSeen_.
  while (stamps_ >= 0 && ::poll(&p, 1, 0) > 0 && ::read(stamps_, ns, sizeof ns) > 0) {
  }
}

double ChildProcess::WaitForFrame(int n, double timeoutSeconds) {
  // The kernel writes inotify_event records into this buffer, so it has to be aligned for them.
  alignas(inotify_event) char buffer[4096];
  while (framesSeen_ < n) {
    const double left = timeoutSeconds - Since(start_);
    if (left <= 0) throw std::runtime_error("no frame " + std::to_string(n) + " in time from " + name_ + ": " + EndedHow());
    pollfd p{watch_, POLLIN, 0};
    // Looks at the child now and then, so that one that died is noticed.
    const int ready = ::poll(&p, 1, static_cast<int>(std::min(left, 0.05) * 1000) + 1);
    if (ready == 0) {
      if (ProgramEnded()) EndedBefore("frame " + std::to_string(n));
      continue;
    }
    const ssize_t got = ::read(watch_, buffer, sizeof buffer);
    // Records vary in length, a fixed header plus len bytes of padded name, and one read may bring
    // several. A failed read gives -1, which skips this loop and leads back to the poll.
    for (ssize_t at = 0; at < got;) {
      const auto* ev = reinterpret_cast<const inotify_event*>(buffer + at);
      // Other files closed in the folder, such as stderr.txt, raise events too, so only names
      // ending in .bmp count.
      if (ev->len > 0 && EndsWith(ev->name, ".bmp")) ++framesSeen_;
      at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
    }
  }
  return Since(start_);
}

void ChildProcess::WaitSettled(double minSeconds, double timeoutSeconds) {
  double cpu = CpuSeconds();
  for (;;) {
    ::usleep(100000);
    if (Since(start_) > timeoutSeconds) throw std::runtime_error(name_ + " did not settle in time: " + EndedHow());
    const double now = CpuSeconds();
    // Each round compares with the reading a tenth of a second earlier, not with the first one. At
    // the common 100 ticks a second the time moves in steps of 0.01 s, so less than 0.005 means
    // that no tick was charged.
    if (Since(start_) >= minSeconds && now - cpu < 0.005) return;
    cpu = now;
  }
}

namespace {

// The text of /proc/<pid>/<file>; throws when the program is gone.
std::string ProcFile(pid_t pid, const char* file) {
  if (pid <= 0) throw std::runtime_error("the program is not running");
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  std::stringstream text;
  text << in.rdbuf();
  if (!in && text.str().empty()) throw std::runtime_error(std::string("cannot read /proc of the program: ") + file);
  return text.str();
}

}  // namespace

long ChildProcess::PeakKiB() const {
  std::istringstream status(ProcFile(pid_, "status"));
  std::string line;
  while (std::getline(status, line)) {
    // The number starts after the six characters of "VmHWM:". stol skips the blanks and stops at
    // the unit, so "VmHWM:  5120 kB" gives 5120.
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  // A program that has ended but is not yet reaped still has a status file, but without memory
  // lines, so the error says how it ended.
  throw std::runtime_error("the program's status has no VmHWM: " + EndedHow());
}

double ChildProcess::CpuSeconds() const {
  const std::string stat = ProcFile(pid_, "stat");
  // The fields after the name, which is in parentheses and may hold spaces:
  // utime and stime are the 14th and 15th of the whole line.
  std::istringstream rest(stat.substr(stat.rfind(')') + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  // The text now starts at the state, which is field 3, hence the count from 3. With utime 200 and
  // stime 50 at 100 ticks a second the result is 2.5 seconds.
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

long ChildProcess::WakeUps() const {
  if (pid_ <= 0) throw std::runtime_error("the program is not running");
  long sleeps = 0;
  std::error_code ec;
  // Each thread has its own counter, so they are summed over the threads alive at this moment; the
  // count of a thread that has ended is no longer in it. If the folder cannot be opened, the loop
  // does not run and ec is reported below.
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task", ec)) {
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      // The match must be at the start of the line, otherwise "nonvoluntary_ctxt_switches:" would
      // be counted as well.
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) sleeps += std::stol(line.substr(24));
    }
  }
  if (ec) throw std::runtime_error("cannot read the program's threads: " + ec.message());
  return sleeps;
}

ChildProcess::Outcome ChildProcess::Stop() {
  // A program that has ended but is not reaped ignores the signal, and Reap then returns its real
  // outcome. Otherwise this blocks until the program obeys, with no time limit.
  if (pid_ > 0) ::kill(pid_, SIGTERM);
  return Reap(0);
}

ChildProcess::Outcome ChildProcess::Wait() { return Reap(0); }

ChildProcess::Outcome ChildProcess::Reap(int options) {
  Outcome outcome;
  if (pid_ <= 0) throw std::runtime_error("the program has already been reaped");
  int status = 0;
  pid_t got;
  do {
    got = ::waitpid(pid_, &status, options);
  } while (got < 0 && errno == EINTR);
  if (got != pid_) throw std::runtime_error("cannot wait for the program");
  pid_ = -1;
  // The time is taken when the end is noticed, so a late call to Wait makes the run look longer.
  outcome.seconds = Since(start_);
  outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

}  // namespace benchharness
