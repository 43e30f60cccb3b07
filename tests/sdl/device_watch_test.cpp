// The watch of the folders where input devices show: a device node made,
// renamed in or removed is told at once from the watch's own thread, and a
// folder that is not there is not watched.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <condition_variable>
#include <mutex>
#include <string>

#include "app/window/DeviceWatch.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "lifesim-devices-XXXXXX").string();
    path = mkdtemp(pattern.data()) ? pattern : "";
  }
  ~Folder() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
  std::string path;
};

// Counts the watch's calls, and lets a test wait for one more.
struct Calls {
  std::mutex mutex;
  std::condition_variable more;
  int count = 0, seen = 0;
  void Call() {
    {
      const std::lock_guard lock(mutex);
      ++count;
    }
    more.notify_all();
  }
  // Whether a call came since the last one waited for (a failed test ends
  // the wait rather than hanging).
  bool Await() {
    std::unique_lock lock(mutex);
    const bool came = more.wait_for(lock, std::chrono::seconds(10), [this] { return count > seen; });
    seen = count;
    return came;
  }
};

TEST(DeviceWatch, TellsOfEveryDeviceThatComesOrGoes) {
#ifndef __linux__
  GTEST_SKIP() << "devices are watched on Linux only";
#endif
  Folder devices;
  ASSERT_FALSE(devices.path.empty());
  Calls calls;
  window::DeviceWatch watch({devices.path, devices.path + "/not-there"}, [&calls] { calls.Call(); });
  ASSERT_TRUE(watch.watching());
  const fs::path node = fs::path(devices.path) / "event7";
  std::ofstream(node).put('x');
  EXPECT_TRUE(calls.Await()) << "a device made";
  fs::rename(node, fs::path(devices.path) / "event8");
  EXPECT_TRUE(calls.Await()) << "a device renamed";
  fs::permissions(fs::path(devices.path) / "event8", fs::perms::owner_read);
  EXPECT_TRUE(calls.Await()) << "a device given its rights";
  fs::remove(fs::path(devices.path) / "event8");
  EXPECT_TRUE(calls.Await()) << "a device gone";
}

TEST(DeviceWatch, WatchesNothingWhenNoFolderIsThere) {
  Folder devices;
  window::DeviceWatch watch({devices.path + "/not-there"}, [] {});
  EXPECT_FALSE(watch.watching());
}

}  // namespace
