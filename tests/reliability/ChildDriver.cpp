/*
 * Starts the driver with its input and output on two pipes and trades lines with it. Whatever is
 * read passes through Fill into buffer_, and TakeLine cuts whole lines from it, so an answer may
 * arrive in pieces or together with others. The child ends either by Kill, after which
 * UnreadAnswers can still empty the pipe, or by Finish, which lets it stop by itself. Both set
 * pid_ to -1, so the destructor does not kill or wait for it again.
 */
#include "tests/reliability/ChildDriver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

// POSIX leaves this declaration to the program; it hands the child the parent's environment.
extern char** environ;

namespace reliability {

namespace {

// Reads errno, so it must be called before anything else can change it.
[[noreturn]] void SystemError(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

ChildDriver::ChildDriver(const std::string& binary, const std::string& store, const std::string& content) {
  int toChild[2], fromChild[2];
  // Close-on-exec keeps these ends out of every child started by exec. The copies made by dup2
  // below do not carry the flag, so the driver keeps just its own standard streams. A stray copy
  // of a writing end would hide the end of a stream.
  if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) SystemError("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args{binary, "--drive", "--store", store, "--content", content};
  std::vector<char*> argv;
  // These pointers lead into the strings of `args`, which must stay unchanged until the spawn is
  // done.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int rc = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(toChild[0]);
  close(fromChild[1]);
  if (rc != 0) {
    close(toChild[1]);
    close(fromChild[0]);
    // posix_spawn returns its error code instead of setting errno, where SystemError looks for it.
    errno = rc;
    SystemError("cannot start " + binary);
  }
  in_ = toChild[1];
  out_ = fromChild[0];
  // Writes never block: Converse must be free to read while the child's input is full.
  fcntl(in_, F_SETFL, fcntl(in_, F_GETFL) | O_NONBLOCK);
}

ChildDriver::~ChildDriver() {
  if (pid_ > 0) Kill();
  if (in_ >= 0) close(in_);
  if (out_ >= 0) close(out_);
}

void ChildDriver::Send(const std::string& line) {
  const std::string data = line + "\n";
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = write(in_, data.data() + done, data.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      // The pipe is full: sleep until the child has read some of it instead of trying again in a
      // tight loop.
      pollfd p{in_, POLLOUT, 0};
      poll(&p, 1, -1);
    } else if (n < 0 && errno != EINTR) {
      SystemError("writing to the driver");
    }
  }
}

// Without a whole line it returns false and leaves both `line` and the unfinished text in buffer_
// alone.
bool ChildDriver::TakeLine(std::string& line) {
  const auto end = buffer_.find('\n');
  if (end == std::string::npos) return false;
  line = buffer_.substr(0, end);
  buffer_.erase(0, end + 1);
  return true;
}

bool ChildDriver::Fill(bool wait) {
  if (ended_) return false;
  if (!wait) {
    pollfd p{out_, POLLIN, 0};
    // Nothing to read yet is not the end of the output, so true does not promise that new text
    // arrived.
    if (poll(&p, 1, 0) <= 0) return true;
  }
  char chunk[65536];
  for (;;) {
    const ssize_t n = read(out_, chunk, sizeof chunk);
    if (n > 0) {
      buffer_.append(chunk, static_cast<std::size_t>(n));
      return true;
    }
    // Zero bytes means that every writing end is closed. This is remembered, so later calls return
    // at once.
    if (n == 0) {
      ended_ = true;
      return false;
    }
    if (errno != EINTR) SystemError("reading from the driver");
  }
}

std::string ChildDriver::ReadAnswer() {
  std::string line;
  while (!TakeLine(line)) {
    if (!Fill(true)) throw std::runtime_error("the driver ended without answering");
  }
  return line;
}

std::vector<std::string> ChildDriver::Converse(const std::vector<std::string>& lines) {
  std::string pending;
  for (const auto& l : lines) pending += l + "\n";
  std::size_t written = 0;
  std::vector<std::string> answers;
  answers.reserve(lines.size());
  std::string line;
  while (answers.size() < lines.size()) {
    while (answers.size() < lines.size() && TakeLine(line)) answers.push_back(line);
    // Once the last answer is in, another poll could wait forever for output that is not coming.
    if (answers.size() == lines.size()) break;
    pollfd p[2] = {{out_, POLLIN, 0}, {in_, POLLOUT, 0}};
    // The input is watched only while something is left to send. A pipe with room is always ready,
    // so poll would otherwise return at once and the loop would spin.
    const nfds_t count = written < pending.size() ? 2 : 1;
    if (poll(p, count, -1) < 0) {
      if (errno == EINTR) continue;
      SystemError("poll");
    }
    if (count == 2 && (p[1].revents & (POLLOUT | POLLERR))) {
      const ssize_t n = write(in_, pending.data() + written, pending.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0 && errno != EAGAIN && errno != EINTR) SystemError("writing to the driver");
    }
    // A child that has ended raises POLLHUP while its last answers may still be in the pipe, so
    // Fill reads on and only its false means the end.
    if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      if (!Fill(true)) throw std::runtime_error("the driver ended after " + std::to_string(answers.size()) + " answers");
    }
  }
  return answers;
}

void ChildDriver::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  // The wait is repeated when a signal interrupts it, so the child is really gone when Kill
  // returns.
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

// Reads until the output ends, so it would block on a child that still runs. What a killed process
// wrote stays in the pipe. A last line cut off before its newline is not returned.
std::vector<std::string> ChildDriver::UnreadAnswers() {
  while (Fill(true)) {
  }
  std::vector<std::string> out;
  std::string line;
  while (TakeLine(line)) out.push_back(line);
  return out;
}

int ChildDriver::Finish() {
  close(in_);
  in_ = -1;
  // Emptying the output lets a child blocked on a full pipe go on to its exit. The lines read here
  // stay in buffer_.
  while (Fill(true)) {
  }
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Looks through the status file word by word for the label and takes the number after it. Once the
// child has been collected pid_ is -1, no such file exists, and the result is -1.
long ChildDriver::ResidentKb() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string word;
  while (status >> word) {
    if (word == "VmRSS:") {
      long kb = -1;
      status >> kb;
      return kb;
    }
  }
  return -1;
}

}  // namespace reliability
