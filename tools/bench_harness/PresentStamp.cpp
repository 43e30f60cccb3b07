// Loaded into a window program by the harness (LD_PRELOAD): every frame the
// program presents is stamped as it is handed to the display, by writing the
// time (CLOCK_MONOTONIC, nanoseconds, 8 bytes) to the descriptor named by
// LIFESIM_PRESENT_FD. The harness reads the stamps from the other end of a
// pipe, so that every program is timed at the same point, whatever its video
// driver does with the frame (the offscreen one writing it to a file, say).
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace {

using PresentFn = void (*)(void*);

PresentFn RealPresent() {
  static const auto real = reinterpret_cast<PresentFn>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  return real;
}

int StampFd() {
  static const int fd = [] {
    const char* text = std::getenv("LIFESIM_PRESENT_FD");
    return text ? std::atoi(text) : -1;
  }();
  return fd;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void SDL_RenderPresent(void* renderer) {
  if (const PresentFn real = RealPresent()) real(renderer);
  if (const int fd = StampFd(); fd >= 0) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t ns = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    // A harness that stopped reading is no reason to stop the program.
    [[maybe_unused]] const auto written = ::write(fd, &ns, sizeof ns);
  }
}
