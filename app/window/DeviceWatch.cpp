#include "app/window/DeviceWatch.h"

#include <utility>

#include "platform/build.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#endif

namespace window {

namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)

// An inotify descriptor watching whichever of the folders are there; -1 when none is.
int OpenWatch(const std::vector<std::string>& folders) {
  const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return -1;
  bool any = false;
  for (const std::string& folder : folders) {
    const auto changes = IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO | IN_MOVED_FROM;
    if (inotify_add_watch(fd, folder.c_str(), changes) >= 0) any = true;
  }
  if (any) return fd;
  ::close(fd);
  return -1;
}

int OpenStop() { return eventfd(0, EFD_CLOEXEC); }

void Stop(int stop) {
  const std::uint64_t one = 1;
  // Nothing but the end of the watch is asked of the thread.
  [[maybe_unused]] const auto written = ::write(stop, &one, sizeof one);
}

// Sleeps until something changes in the folders (true) or the watch is
// stopped or fails (false).
bool AwaitChange(int notify, int stop) {
  std::array<pollfd, 2> fds{{{notify, POLLIN, 0}, {stop, POLLIN, 0}}};
  alignas(inotify_event) std::array<char, 4096> events{};
  for (;;) {
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (fds[1].revents != 0 || (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return false;
    // One word for however many events came at once: a device brings several.
    bool any = false;
    while (::read(notify, events.data(), events.size()) > 0) any = true;
    if (any) return true;
  }
}

void Close(int fd) {
  if (fd >= 0) ::close(fd);
}

#else

int OpenWatch(const std::vector<std::string>&) { return -1; }
int OpenStop() { return -1; }
void Stop(int) {}
bool AwaitChange(int, int) { return false; }
void Close(int) {}

#endif

}  // namespace

DeviceWatch::DeviceWatch(const std::vector<std::string>& folders, std::function<void()> changed)
    : changed_(std::move(changed)) {
  // The watch needs a thread of its own.
  if constexpr (!platform::kThreads) return;
  notify_ = OpenWatch(folders);
  if (notify_ < 0) return;
  stop_ = OpenStop();
  if (stop_ < 0) return;
  watching_ = true;
  thread_ = std::thread([this] { Loop(); });
}

DeviceWatch::~DeviceWatch() {
  if (thread_.joinable()) {
    Stop(stop_);
    thread_.join();
  }
  Close(stop_);
  Close(notify_);
}

void DeviceWatch::Loop() {
  while (AwaitChange(notify_, stop_)) changed_();
}

// A pad shows as an input device, or to SDL's own drivers of some pads as a
// raw device in /dev; udev then writes what it found out about it.
std::vector<std::string> DeviceWatch::InputFolders() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  return {"/dev", "/dev/input", "/run/udev/data"};
#else
  return {};
#endif
}

}  // namespace window
