#pragma once
// The diagnostic log: lines go to standard error and to the registered
// callbacks with their type. Lines written on other threads than the main
// thread reach standard error only.
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace platform {

enum class LogType { Error, Assert, Warning, Log, Exception };
const char* LogTypeName(LogType type);

class Logger {
 public:
  using Callback = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;
  Logger() : mainThread_(std::this_thread::get_id()) {}

  void Write(const std::string& message, LogType type = LogType::Log, const std::string& stackTrace = "");
  void Warning(const std::string& message) { Write(message, LogType::Warning); }
  void Error(const std::string& message) { Write(message, LogType::Error); }

  // Returns an id for RemoveCallback.
  int AddCallback(Callback callback);
  void RemoveCallback(int id);
  void SetEchoToStderr(bool on) { echo_ = on; }

 private:
  std::thread::id mainThread_;
  std::vector<std::pair<int, Callback>> callbacks_;
  int nextId_ = 1;
  bool echo_ = true;
};

}  // namespace platform
