/*
 * Starts a private Xvfb server as a child process, connects to it as an X client and sends it fake
 * mouse input. The constructor goes step by step, and each step that fails leaves its reason in
 * why_ and returns, so nothing throws for a missing server or library. Only when the connection
 * stands is clicks_ set, and MoveTo and Click do nothing without it. The destructor closes the
 * connection, then ends the server and reaps it.
 */
#include "tools/bench_harness/XDisplay.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

namespace benchharness {

namespace {

// The program on the PATH, or empty.
std::string OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    // An empty entry in PATH leaves the bare program name, which is looked up in the current
    // folder.
    const std::filesystem::path candidate = std::filesystem::path(folder) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

}  // namespace

// The few calls of Xlib and XTest the clicks need, found at run time.
struct XDisplay::Clicks {
  using Open = void* (*)(const char*);
  using Close = int (*)(void*);
  using Sync = int (*)(void*, int);
  using Motion = int (*)(void*, int, int, int, unsigned long);
  using Button = int (*)(void*, unsigned int, int, unsigned long);

  void* x11 = nullptr;
  void* xtst = nullptr;
  void* display = nullptr;
  Close close = nullptr;
  Sync sync = nullptr;
  Motion motion = nullptr;
  Button button = nullptr;

  // The connection closes first, since close points into libX11, which must still be loaded. The
  // null checks let this clean up after a Reach that stopped halfway.
  ~Clicks() {
    if (display && close) close(display);
    if (xtst) ::dlclose(xtst);
    if (x11) ::dlclose(x11);
  }

  // Empty when the display is reached, else why not.
  std::string Reach(const std::string& name) {
    x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    xtst = ::dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11 || !xtst) return "no libX11 or libXtst to click with";
    const auto open = reinterpret_cast<Open>(::dlsym(x11, "XOpenDisplay"));
    close = reinterpret_cast<Close>(::dlsym(x11, "XCloseDisplay"));
    sync = reinterpret_cast<Sync>(::dlsym(x11, "XSync"));
    motion = reinterpret_cast<Motion>(::dlsym(xtst, "XTestFakeMotionEvent"));
    button = reinterpret_cast<Button>(::dlsym(xtst, "XTestFakeButtonEvent"));
    if (!open || !close || !sync || !motion || !button) return "libX11 or libXtst lacks what a click needs";
    display = open(name.c_str());
    return display ? "" : "cannot reach the display " + name;
  }
};

XDisplay::XDisplay(int width, int height) : width_(width), height_(height) {
  const std::string xvfb = OnPath("Xvfb");
  if (xvfb.empty()) {
    why_ = "no Xvfb (the xvfb package)";
    return;
  }
  // Xvfb picks a free display number and writes it on this pipe once it
  // takes connections.
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    why_ = std::string("cannot make a pipe: ") + std::strerror(errno);
    return;
  }
  const std::string fd = "3";
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<std::string> args = {xvfb, "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
  std::vector<char*> argv;
  // These pointers refer to the strings in args, which must stay unchanged until execv. Building
  // them before the fork keeps allocation out of the child.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  server_ = ::fork();
  if (server_ == 0) {
    ::dup2(ends[1], 3);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(ends[1]);
  if (null >= 0) ::close(null);
  std::string number;
  // The ten seconds apply to each byte, not to the whole number. Bytes '9', '9', newline give
  // "99", hence the name ":99".
  pollfd p{ends[0], POLLIN, 0};
  char c = 0;
  while (::poll(&p, 1, 10000) > 0 && ::read(ends[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(ends[0]);
  if (server_ < 0 || number.empty()) {
    why_ = "Xvfb did not start";
    return;
  }
  name_ = ":" + number;
  auto clicks = std::make_unique<Clicks>();
  why_ = clicks->Reach(name_);
  if (why_.empty()) clicks_ = std::move(clicks);
}

XDisplay::~XDisplay() {
  // Goes before the kill: Xlib ends the whole process by default when it finds its server gone.
  clicks_.reset();
  if (server_ > 0) {
    ::kill(server_, SIGTERM);
    ::waitpid(server_, nullptr, 0);
  }
}

void XDisplay::MoveTo(int x, int y) {
  if (!clicks_) return;
  // Screen -1 means the one the pointer is on, and the final 0 asks for no delay.
  clicks_->motion(clicks_->display, -1, x, y, 0);
  clicks_->sync(clicks_->display, 0);
}

void XDisplay::Click() {
  if (!clicks_) return;
  // Button 1 goes down (1), then up (0). Without the sync both could wait in Xlib's buffer.
  clicks_->button(clicks_->display, 1, 1, 0);
  clicks_->button(clicks_->display, 1, 0, 0);
  clicks_->sync(clicks_->display, 0);
}

}  // namespace benchharness
