/*
 * A line is echoed to standard error if echo is on, whatever the thread, and is then passed to the
 * callbacks if the caller runs on the thread that constructed the Logger. Callbacks should be
 * added and removed on that thread too, since their list has no lock.
 */
#include "platform/log.h"

#include <cstdio>

namespace platform {

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  // A value outside the enumerators is labelled as a plain log line.
  return "Log";
}

void Logger::Write(const std::string& message, LogType type, const std::string& stackTrace) {
  if (echo_) std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), message.c_str());
  if (std::this_thread::get_id() != mainThread_) return;
  // A callback may register another; iterate over a copy.
  auto callbacks = callbacks_;
  for (auto& [id, cb] : callbacks) cb(message, stackTrace, type);
}

int Logger::AddCallback(Callback callback) {
  callbacks_.emplace_back(nextId_, std::move(callback));
  return nextId_++;
}

void Logger::RemoveCallback(int id) {
  std::erase_if(callbacks_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace platform
