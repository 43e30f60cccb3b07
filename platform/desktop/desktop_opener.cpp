#include "platform/desktop/desktop_opener.h"

#include "platform/words.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/address.h"

extern char** environ;

namespace platform {

namespace {

// What the player reads when the handler ended without opening the address.
// xdg-open ends with 3 when nothing on the machine handles the address, and
// with 4 when the program it chose failed.
std::string WhyItEnded(int status) {
  if (WIFEXITED(status)) {
    switch (WEXITSTATUS(status)) {
      case 0: return {};
      case 3: return platform::words::Tr("No program on this computer can open this kind of address.");
      case 4: return platform::words::Tr("The program that should open it reported a failure.");
      default: return platform::words::Tr("The desktop could not open it.");
    }
  }
  return platform::words::Tr("The program that should open it stopped unexpectedly.");
}

}  // namespace

// What the opener shares with the threads that watch its handlers, which
// may outlive it.
struct DesktopOpener::Shared {
  mutable std::mutex mutex;
  std::condition_variable ended;
  std::deque<Failure> failures;
  std::function<void()> wake;
  Logger* log = nullptr;  // none once the opener is gone
  int running = 0;
};

DesktopOpener::DesktopOpener(Logger& log, std::vector<WebForm> webForms, std::string program)
    : webForms_(std::move(webForms)), program_(std::move(program)), shared_(std::make_shared<Shared>()) {
  shared_->log = &log;
}

DesktopOpener::~DesktopOpener() {
  std::lock_guard lock(shared_->mutex);
  shared_->log = nullptr;
  shared_->wake = nullptr;
}

std::string DesktopOpener::WebAddress(const std::string& address) const {
  for (const WebForm& form : webForms_) {
    if (!form.prefix.empty() && address.rfind(form.prefix, 0) == 0) {
      return form.replacement + address.substr(form.prefix.size());
    }
  }
  return address;
}

void DesktopOpener::Fail(const std::string& address, const std::string& why, const std::string& detail) {
  // The window is woken under the lock, so that it is never woken once the opener is gone.
  std::lock_guard lock(shared_->mutex);
  if (shared_->log) shared_->log->Warning(detail);
  shared_->failures.push_back({address, why});
  if (shared_->wake) shared_->wake();
}

void DesktopOpener::Open(const std::string& requested) {
  if (std::string why = WhyNotAnAddress(requested); !why.empty()) {
    Fail(requested, platform::words::Format(platform::words::Tr("It is not an address: %1$s."), {why}), "not opening \"" + requested + "\": " + why);
    return;
  }
  const std::string address = WebAddress(requested);
  if (std::string why = WhyNotAnAddress(address); !why.empty()) {
    Fail(address, platform::words::Format(platform::words::Tr("It is not an address: %1$s."), {why}),
         "not opening \"" + address + "\" (the web form of " + requested + "): " + why);
    return;
  }

  // The handler reads nothing from the game's terminal.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::string program = program_;
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    const std::string why = error == ENOENT
                                ? platform::words::Format(platform::words::Tr("This computer has no program that opens "
                                                                              "addresses (%1$s, from the package xdg-utils)."),
                                                          {program_})
                                : platform::words::Format(platform::words::Tr("It could not be handed to the desktop: %1$s."),
                                                          {std::strerror(error)});
    Fail(address, why, "cannot open " + address + ": " + program_ + ": " + std::strerror(error));
    return;
  }

  {
    std::lock_guard lock(shared_->mutex);
    ++shared_->running;
  }
  // Watched on a thread of its own: the handler may run as long as the
  // browser it starts, and the game must not wait for it. The thread is
  // detached and holds only the shared state, so a game that closes while
  // a browser runs does not wait for the browser either.
  std::thread([shared = shared_, pid, address, program = program_] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const std::string why = WhyItEnded(status);
    {
      std::lock_guard lock(shared->mutex);
      if (!why.empty() && shared->log) {
        shared->log->Warning("cannot open " + address + ": " + program + " ended with " +
                             (WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status)) : "a signal"));
        shared->failures.push_back({address, why});
        if (shared->wake) shared->wake();
      }
      --shared->running;
    }
    shared->ended.notify_all();
  }).detach();
}

std::optional<DesktopOpener::Failure> DesktopOpener::failure() const {
  std::lock_guard lock(shared_->mutex);
  if (shared_->failures.empty()) return std::nullopt;
  return shared_->failures.front();
}

void DesktopOpener::DismissFailure() {
  std::lock_guard lock(shared_->mutex);
  if (!shared_->failures.empty()) shared_->failures.pop_front();
}

void DesktopOpener::OnFailure(std::function<void()> wake) {
  std::lock_guard lock(shared_->mutex);
  shared_->wake = std::move(wake);
}

void DesktopOpener::WaitForHandlers() {
  std::unique_lock lock(shared_->mutex);
  shared_->ended.wait(lock, [this] { return shared_->running == 0; });
}

}  // namespace platform
