#pragma once
// Watches the folders where the system shows input devices (/dev,
// /dev/input, and udev's records of them), from a thread of its own that
// sleeps until a device comes or goes, and says so. The window keeps SDL's controller
// support off while no joystick is plugged in, because SDL then wakes every
// three seconds to look for one; the watch tells it when to look again.
// Where folders cannot be watched (not Linux, no inotify, a build without
// threads) it watches nothing: watching() says so.
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace window {

class DeviceWatch {
 public:
  // `changed` is called on the watch's thread whenever something in one of
  // the folders is made, removed, renamed or has its rights changed.
  // Folders that are not there are left out.
  DeviceWatch(const std::vector<std::string>& folders, std::function<void()> changed);
  ~DeviceWatch();
  DeviceWatch(const DeviceWatch&) = delete;
  DeviceWatch& operator=(const DeviceWatch&) = delete;

  // Whether any folder is watched.
  bool watching() const { return watching_; }

  // The folders the system shows its input devices in.
  static std::vector<std::string> InputFolders();

 private:
  void Loop();
  std::function<void()> changed_;
  int notify_ = -1;  // the inotify descriptor
  int stop_ = -1;    // an eventfd that ends the thread
  bool watching_ = false;
  std::thread thread_;
};

}  // namespace window
