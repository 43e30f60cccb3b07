/*
 * Starts a program with fork and execve, counts its frames through inotify, reads its memory and
 * processor time from /proc, and reaps it. The constructor sets up the folder watch before the
 * fork, so even the first frame is seen. The methods share pid_, which is positive while there is
 * a child to reap and -1 once it has been reaped, after which measuring or reaping again throws.
 * Times and timeouts alike count from start_, not from the call. The destructor kills and reaps a
 * child that is still held.
 */
#include "tools/bench_harness/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <stdexcept>

extern char** environ;

namespace benchharness {

namespace {

// The length test comes first, since s + n - m would point before the string when the name is
// shorter than the ending.
bool EndsWith(const char* s, const char* tail) {
  const std::size_t n = std::strlen(s), m = std::strlen(tail);
  return n >= m && std::strcmp(s + n - m, tail) == 0;
}

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

ChildProcess::ChildProcess(const Options& o) {
  if (o.argv.empty()) throw std::runtime_error("no program to run");
  // Everything the child needs is made before the fork: after it, only
  // calls that are safe in a child of a threaded process.
  std::vector<std::string> envText;
  // Inherited variables that the options set are dropped, so that no name appears twice in the
  // child's environment.
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (!o.env.count(entry.substr(0, entry.find('=')))) envText.push_back(entry);
  }
  for (const auto& [k, v] : o.env) envText.push_back(k + "=" + v);
  // These hold pointers into the strings of envText and args, so neither may change or go away
  // before execve. Both arrays need the closing null pointer.
  std::vector<char*> envp, argv;
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = o.argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string in = o.stdinFile.empty() ? "/dev/null" : o.stdinFile;
  const std::string out = o.stdoutFile.empty() ? "/dev/null" : o.stdoutFile;

  watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch_ < 0 || inotify_add_watch(watch_, o.folder.c_str(), IN_CLOSE_WRITE) < 0) {
    throw std::runtime_error("cannot watch " + o.folder + ": " + std::strerror(errno));
  }
  // Opened before the child changes folder, so relative paths count from this process's folder.
  // The close-on-exec flag drops these descriptors at execve, while the copies dup2 makes on 0, 1
  // and 2 stay open.
  const int inFd = ::open(in.c_str(), O_RDONLY | O_CLOEXEC);
  const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int nullFd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (inFd < 0 || outFd < 0 || nullFd < 0) throw std::runtime_error("cannot open the files of a run");

  // Taken before the fork, so the cost of starting the program is part of every time.
  start_ = std::chrono::steady_clock::now();
  pid_ = ::fork();
  if (pid_ == 0) {
    // The child leaves with _exit, which skips the exit handlers and stream buffers copied from
    // the parent. The program's path is resolved after this change of folder and is not searched
    // for in PATH.
    if (::chdir(o.folder.c_str()) != 0) ::_exit(127);
    ::dup2(inFd, 0);
    ::dup2(outFd, 1);
    ::dup2(nullFd, 2);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(inFd);
  ::close(outFd);
  ::close(nullFd);
  if (pid_ < 0) throw std::runtime_error(std::string("cannot start a program: ") + std::strerror(errno));
}

ChildProcess::~ChildProcess() {
  // The test matters: kill with -1 would signal every process this one may signal. The waitpid
  // afterwards keeps the killed child from staying a zombie.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (watch_ >= 0) ::close(watch_);
}

// framesSeen_ carries over between calls, so n counts from the program's start and a frame already
// seen returns at once.
double ChildProcess::WaitForFrame(int n, double timeoutSeconds) {
  alignas(inotify_event) char buffer[4096];
  while (framesSeen_ < n) {
    const double left = timeoutSeconds - Since(start_);
    if (left <= 0) throw std::runtime_error("no frame " + std::to_string(n) + " in time");
    // The wait is at most 51 ms, and the added millisecond keeps it from becoming a busy loop:
    // with 0.0002 s left it is 1 ms, not 0.
    pollfd p{watch_, POLLIN, 0};
    // Looks at the child now and then, so that one that died is noticed.
    const int ready = ::poll(&p, 1, static_cast<int>(std::min(left, 0.05) * 1000) + 1);
    if (ready == 0) {
      int status = 0;
      // Asked only when no event is waiting, so frames written just before the end still count.
      // This call reaps the child, hence the reset of pid_: the number may soon belong to another
      // process.
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        throw std::runtime_error("the program ended before frame " + std::to_string(n));
      }
      continue;
    }
    const ssize_t got = ::read(watch_, buffer, sizeof buffer);
    // One read may bring several events of different lengths, each a header followed by len bytes
    // of name.
    for (ssize_t at = 0; at < got;) {
      const auto* ev = reinterpret_cast<const inotify_event*>(buffer + at);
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
    if (Since(start_) > timeoutSeconds) throw std::runtime_error("the program did not settle in time");
    const double now = CpuSeconds();
    // Compares with the sample of a tenth of a second before. At the usual 100 ticks a second the
    // times move in steps of 0.01 s, so a single tick in between already means another round.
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
    // The label is 6 characters long; stol skips the blanks after it and stops at the unit, so
    // "VmHWM: 5120 kB" gives 5120.
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  throw std::runtime_error("the program's status has no VmHWM (has it ended?)");
}

double ChildProcess::CpuSeconds() const {
  const std::string stat = ProcFile(pid_, "stat");
  // The fields after the name, which is in parentheses and may hold spaces:
  // utime and stime are the 14th and 15th of the whole line.
  std::istringstream rest(stat.substr(stat.rfind(')') + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  // Counting starts at 3 because the first field after the name is the third of the line. At 100
  // ticks a second, a utime of 150 and a stime of 50 make 2.0 seconds.
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Blocks until the program has gone, however long it takes to act on the signal.
ChildProcess::Outcome ChildProcess::Stop() {
  if (pid_ > 0) ::kill(pid_, SIGTERM);
  return Reap(0);
}

ChildProcess::Outcome ChildProcess::Wait() { return Reap(0); }

ChildProcess::Outcome ChildProcess::Reap(int options) {
  Outcome outcome;
  if (pid_ <= 0) throw std::runtime_error("the program has already been reaped");
  int status = 0;
  pid_t got;
  // A signal handled by this process can interrupt the wait, which is then simply repeated.
  do {
    got = ::waitpid(pid_, &status, options);
  } while (got < 0 && errno == EINTR);
  if (got != pid_) throw std::runtime_error("cannot wait for the program");
  // From here on the destructor has nothing to kill.
  pid_ = -1;
  outcome.seconds = Since(start_);
  outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

}  // namespace benchharness
