#include "platform/desktop_opener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/address.h"

namespace platform {

namespace {

// Writes an errno to the pipe that tells the game how the start went. Only
// async-signal-safe calls are made between fork and exec.
void Report(int fd, int error) {
  const char* p = reinterpret_cast<const char*>(&error);
  std::size_t left = sizeof error;
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace

DesktopOpener::DesktopOpener(Logger& log, std::string program) : log_(log), program_(std::move(program)) {}

void DesktopOpener::Open(const std::string& address) {
  if (std::string why = WhyNotAnAddress(address); !why.empty()) {
    log_.Warning("not opening \"" + address + "\": " + why);
    return;
  }

  // The pipe closes by itself when the handler starts (close-on-exec); an
  // errno arrives on it only when the start failed.
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    log_.Warning("cannot open " + address + ": " + std::strerror(errno));
    return;
  }
  // Built before forking: the child must not allocate.
  std::string program = program_;
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};

  // Two forks: the handler is adopted by init, so it never lingers as a
  // zombie of the game, and the game waits only for the short-lived middle child.
  const pid_t middle = fork();
  if (middle < 0) {
    const int error = errno;
    close(fds[0]);
    close(fds[1]);
    log_.Warning("cannot open " + address + ": " + std::strerror(error));
    return;
  }
  if (middle == 0) {
    close(fds[0]);
    const pid_t handler = fork();
    if (handler == 0) {
      execvp(argv[0], argv);
      Report(fds[1], errno);
      _exit(127);
    }
    if (handler < 0) Report(fds[1], errno);
    _exit(0);
  }

  close(fds[1]);
  int status = 0;
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  std::size_t got = 0;
  char* p = reinterpret_cast<char*>(&error);
  while (got < sizeof error) {
    ssize_t n = read(fds[0], p + got, sizeof error - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fds[0]);
  if (got == sizeof error) {
    log_.Warning("cannot open " + address + ": " + program_ + ": " + std::strerror(error));
  }
}

}  // namespace platform
