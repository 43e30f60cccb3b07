#include "platform/desktop/raise_request.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

constexpr char kRaise = 'r';
constexpr char kStop = 'q';

// A pipe of this user's, not a file or another user's pipe planted in its place.
bool IsOurPipe(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode) && info.st_uid == ::getuid();
}

}  // namespace

std::string RaisePipePath(const std::string& storePath) { return storePath + "-raise"; }

bool RequestRaise(const std::string& storePath) {
  // Opening a pipe to write without waiting fails at once when nobody reads it.
  const int fd = ::open(RaisePipePath(storePath).c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool asked = IsOurPipe(fd) && ::write(fd, &kRaise, 1) == 1;
  ::close(fd);
  return asked;
}

RaiseListener::RaiseListener(const std::string& storePath, std::function<void()> onRaise)
    : path_(RaisePipePath(storePath)), onRaise_(std::move(onRaise)) {
  if (::mkfifo(path_.c_str(), 0600) != 0 && errno != EEXIST) {
    error_ = "cannot make " + path_ + ": " + std::strerror(errno);
    return;
  }
  readFd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (readFd_ >= 0 && IsOurPipe(readFd_)) writeFd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (writeFd_ < 0) {
    error_ = path_ + " is not a pipe of this user's that can be listened on";
    if (readFd_ >= 0) ::close(readFd_);
    readFd_ = -1;
    return;
  }
  // Read waiting from now on; the listener's own writer keeps the pipe open.
  ::fcntl(readFd_, F_SETFL, ::fcntl(readFd_, F_GETFL) & ~O_NONBLOCK);
  thread_ = std::thread([this] { Listen(); });
}

RaiseListener::~RaiseListener() {
  if (thread_.joinable()) {
    while (::write(writeFd_, &kStop, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
  }
  if (writeFd_ >= 0) {
    // Gone before the save is let go: a game started after this one listens on a pipe of its own.
    ::unlink(path_.c_str());
    ::close(writeFd_);
  }
  if (readFd_ >= 0) ::close(readFd_);
}

void RaiseListener::Listen() {
  char bytes[16];
  for (;;) {
    const ssize_t n = ::read(readFd_, bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bool raise = false;
    for (ssize_t i = 0; i < n; ++i) {
      if (bytes[i] == kStop) return;
      raise = raise || bytes[i] == kRaise;
    }
    if (raise) onRaise_();
  }
}

}  // namespace platform
