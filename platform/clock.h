#pragma once
// Where the game's time comes from: the real clock in the window, a manual
// clock in the driver and in tests, so that no test ever sleeps.
#include <chrono>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() const = 0;  // seconds
};

class ManualClock : public Clock {
 public:
  double Now() const override { return now_; }
  void Set(double seconds) { now_ = seconds; }

 private:
  double now_ = 0;
};

class RealClock : public Clock {
 public:
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace platform
