#pragma once
// A real X display for the harness: an Xvfb server of its own, started on
// a free display number and ended with the harness, and clicks sent to it
// through XTest as a mouse would. Xlib and XTest are loaded when needed, so
// that the harness builds and runs without them: a display that cannot be
// had says why, and its rows are marked as not measured.
#include <sys/types.h>

#include <memory>
#include <string>

namespace benchharness {

class XDisplay {
 public:
  // Starts Xvfb with one screen of width×height×24; check available().
  XDisplay(int width, int height);
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  bool available() const { return !name_.empty() && clicks_ != nullptr; }
  // Why it is not available.
  const std::string& why() const { return why_; }
  // ":N", for DISPLAY.
  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Moves the pointer to (x, y) of the screen.
  void MoveTo(int x, int y);
  // Presses and releases the left button where the pointer is, and waits
  // until the server has both.
  void Click();

 private:
  struct Clicks;
  int width_, height_;
  pid_t server_ = -1;
  std::string name_, why_;
  std::unique_ptr<Clicks> clicks_;
};

}  // namespace benchharness
