#pragma once
// Small helpers of the reliability tests: a scratch folder, and silencing
// the diagnostics that the game in this process writes to standard error
// (the child drivers' go nowhere already), so that the figures stand out.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace reliability {

// A fresh folder for the tests' store files. A memory-backed file system is
// preferred when there is one: a killed process leaves its writes in the
// kernel's cache all the same, so a kill finds the files exactly as on a
// disk, and the many new stores are made without waiting for the disk.
inline std::filesystem::path ScratchDir(const std::string& name) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path();
  if (std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) base = "/dev/shm";
  const auto dir = base / (name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir);
  return dir;
}

// Sends standard error to /dev/null while it lives.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(2)) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 2);
      close(null);
    }
  }
  ~QuietStderr() {
    if (saved_ >= 0) {
      dup2(saved_, 2);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

}  // namespace reliability
