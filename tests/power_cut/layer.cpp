// A file layer slipped under the game (with LD_PRELOAD) that plays a power
// cut while the game runs as a player runs it: it keeps what each file in
// one folder held when it was last synced to the disk, and at a moment
// chosen by the test puts every such file back so and ends the process at
// once, as the disk would be found when the power came back.
//
//   LIFESIM_POWER_CUT_DIR       the folder whose files it watches (the store's)
//   LIFESIM_POWER_CUT_FIFO      a pipe on which the test writes, once the game
//                               plays, after how many milliseconds the power goes
//   LIFESIM_POWER_CUT_REPORT    where it writes, at the cut, the seconds since
//                               the oldest write that was not yet synced (what
//                               the cut lost), and how many syncs it saw
// The C library's checked wrappers of open() would stand in the way of the layer's own.
#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace {

template <typename F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

using OpenFn = int (*)(const char*, int, ...);
using OpenAtFn = int (*)(int, const char*, int, ...);
using WriteFn = ssize_t (*)(int, const void*, size_t);
using PwriteFn = ssize_t (*)(int, const void*, size_t, off_t);
using TruncateFn = int (*)(int, off_t);
using FdFn = int (*)(int);

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct Layer {
  std::mutex mutex;
  std::string dir;
  std::map<int, std::string> files;           // open descriptors of watched files
  std::map<std::string, std::string> synced;  // what each watched file held at its last sync
  std::map<std::string, double> dirtySince;   // the first write since its last sync
  int syncs = 0;

  static Layer& Get() {
    static Layer* layer = new Layer;  // never destroyed: the game's last writes may come late
    return *layer;
  }
  bool Watched(const char* path) const {
    return !dir.empty() && path && std::string(path).rfind(dir + "/", 0) == 0;
  }
  static std::string Content(int fd) {
    static const auto pread = Real<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    std::string bytes;
    char chunk[1 << 16];
    for (off_t at = 0;;) {
      const ssize_t n = pread(fd, chunk, sizeof chunk, at);
      if (n <= 0) break;
      bytes.append(chunk, static_cast<std::size_t>(n));
      at += n;
    }
    return bytes;
  }
  void Opened(int fd, const char* path) {
    if (fd < 0 || !Watched(path)) return;
    std::lock_guard lock(mutex);
    files[fd] = path;
    // What a file holds when it is first opened is on the disk already.
    if (!synced.count(path)) synced[path] = Content(fd);
  }
  template <typename Call>
  auto Write(int fd, Call call) {
    std::unique_lock lock(mutex);
    auto it = files.find(fd);
    if (it != files.end() && !dirtySince.count(it->second)) dirtySince[it->second] = Now();
    return call();
  }
  int Sync(int fd, FdFn real) {
    std::lock_guard lock(mutex);
    const int rc = real(fd);
    auto it = files.find(fd);
    if (rc == 0 && it != files.end()) {
      synced[it->second] = Content(fd);
      dirtySince.erase(it->second);
      ++syncs;
    }
    return rc;
  }
  [[noreturn]] void Cut() {
    mutex.lock();  // never let go: no write may follow the cut
    double oldest = 0;
    for (const auto& [path, since] : dirtySince) oldest = oldest == 0 ? since : std::min(oldest, since);
    const double lost = oldest == 0 ? 0 : Now() - oldest;
    static const auto open = Real<OpenFn>("open");
    static const auto write = Real<WriteFn>("write");
    static const auto close = Real<FdFn>("close");
    for (const auto& [path, bytes] : synced) {
      const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CREAT | O_CLOEXEC, 0644);
      if (fd < 0) continue;
      for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      close(fd);
    }
    if (const char* report = std::getenv("LIFESIM_POWER_CUT_REPORT")) {
      if (std::FILE* out = std::fopen(report, "w")) {
        std::fprintf(out, "%.3f %d\n", lost, syncs);
        std::fclose(out);
      }
    }
    ::_exit(0);
  }
};

__attribute__((constructor)) void Start() {
  const char* dir = std::getenv("LIFESIM_POWER_CUT_DIR");
  const char* fifo = std::getenv("LIFESIM_POWER_CUT_FIFO");
  if (!dir || !fifo) return;
  Layer::Get().dir = dir;
  const std::string pipe = fifo;
  // The programs the game starts (a browser, a mail program) are no part of the cut.
  unsetenv("LD_PRELOAD");
  std::thread([pipe] {
    static const auto open = Real<OpenFn>("open");
    static const auto read = Real<ssize_t (*)(int, void*, size_t)>("read");
    const int fd = open(pipe.c_str(), O_RDONLY | O_CLOEXEC);
    char text[32] = {};
    if (fd < 0 || read(fd, text, sizeof text - 1) <= 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atol(text)));
    Layer::Get().Cut();
  }).detach();
}

mode_t ModeOf(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

extern "C" {

#define LIFESIM_OPEN(name)                                     \
  int name(const char* path, int flags, ...) {                 \
    static const auto real = Real<OpenFn>(#name);              \
    va_list args;                                              \
    va_start(args, flags);                                     \
    const mode_t mode = ModeOf(flags, args);                   \
    va_end(args);                                              \
    const int fd = real(path, flags, mode);                    \
    Layer::Get().Opened(fd, path);                             \
    return fd;                                                 \
  }
LIFESIM_OPEN(open)
LIFESIM_OPEN(open64)

#define LIFESIM_OPENAT(name)                                   \
  int name(int dirfd, const char* path, int flags, ...) {      \
    static const auto real = Real<OpenAtFn>(#name);            \
    va_list args;                                              \
    va_start(args, flags);                                     \
    const mode_t mode = ModeOf(flags, args);                   \
    va_end(args);                                              \
    const int fd = real(dirfd, path, flags, mode);             \
    Layer::Get().Opened(fd, path);                             \
    return fd;                                                 \
  }
LIFESIM_OPENAT(openat)
LIFESIM_OPENAT(openat64)

int close(int fd) {
  static const auto real = Real<FdFn>("close");
  {
    Layer& layer = Layer::Get();
    std::lock_guard lock(layer.mutex);
    layer.files.erase(fd);
  }
  return real(fd);
}

ssize_t write(int fd, const void* data, size_t size) {
  static const auto real = Real<WriteFn>("write");
  return Layer::Get().Write(fd, [&] { return real(fd, data, size); });
}

#define LIFESIM_PWRITE(name)                                               \
  ssize_t name(int fd, const void* data, size_t size, off_t at) {          \
    static const auto real = Real<PwriteFn>(#name);                        \
    return Layer::Get().Write(fd, [&] { return real(fd, data, size, at); }); \
  }
LIFESIM_PWRITE(pwrite)
LIFESIM_PWRITE(pwrite64)

#define LIFESIM_TRUNCATE(name)                                              \
  int name(int fd, off_t size) {                                            \
    static const auto real = Real<TruncateFn>(#name);                       \
    return Layer::Get().Write(fd, [&] { return real(fd, size); });          \
  }
LIFESIM_TRUNCATE(ftruncate)
LIFESIM_TRUNCATE(ftruncate64)

int fsync(int fd) {
  static const auto real = Real<FdFn>("fsync");
  return Layer::Get().Sync(fd, real);
}

int fdatasync(int fd) {
  static const auto real = Real<FdFn>("fdatasync");
  return Layer::Get().Sync(fd, real);
}

}  // extern "C"
