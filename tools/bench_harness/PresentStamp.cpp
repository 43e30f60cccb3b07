// Loaded into a window program by the harness (LD_PRELOAD): every frame the
// program presents is stamped as it is handed to the display, by writing the
// time (CLOCK_MONOTONIC, nanoseconds, 8 bytes) to the descriptor named by
// LIFESIM_PRESENT_FD. The harness reads the stamps from the other end of a
// pipe, so that every program is timed at the same point, whatever its video
// driver does with the frame (the offscreen one writing it to a file, say).
// A frame presented to a window that is not shown is not stamped: on a
// display nobody sees it, so it is no frame on the screen.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace {

using PresentFn = void (*)(void*);
using WindowOfFn = void* (*)(void*);
using FlagsFn = std::uint32_t (*)(void*);

// SDL_WINDOW_SHOWN, a value of SDL 2's interface.
constexpr std::uint32_t kWindowShown = 0x4;

PresentFn RealPresent() {
  static const auto real = reinterpret_cast<PresentFn>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  return real;
}

// Whether the renderer draws into a window that is shown (or into no window).
bool Shown(void* renderer) {
  static const auto windowOf = reinterpret_cast<WindowOfFn>(dlsym(RTLD_NEXT, "SDL_RenderGetWindow"));
  static const auto flags = reinterpret_cast<FlagsFn>(dlsym(RTLD_NEXT, "SDL_GetWindowFlags"));
  if (!windowOf || !flags) return true;
  void* window = windowOf(renderer);
  return !window || (flags(window) & kWindowShown) != 0;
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
  if (const int fd = StampFd(); fd >= 0 && Shown(renderer)) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t ns = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    // A harness that stopped reading is no reason to stop the program.
    [[maybe_unused]] const auto written = ::write(fd, &ns, sizeof ns);
  }
}
