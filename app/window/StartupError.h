#pragma once
// How a start-up error reaches the player. Started from the desktop's menu
// the game has no terminal, and a line on standard error would reach nobody:
// the same words are then also shown in a message box.
#include <functional>
#include <iosfwd>
#include <string>

namespace window {

struct ErrorOutlets {
  std::ostream* err = nullptr;
  bool errIsTerminal = false;
  // Shows a box with a title and text, until the player closes it; empty
  // when there is no display to show one on.
  std::function<void(const std::string& title, const std::string& text)> box;

  // The running program's: standard error, and SDL's message box unless the
  // offscreen or dummy driver was chosen (nobody would see it).
  static ErrorOutlets Desktop();
};

// The box's title.
inline constexpr const char* kCannotStartTitle = "lifesim cannot start";

// Says "lifesim: MESSAGE" on standard error and, when standard error is not
// a terminal, the same words in a message box, broken into lines of at most
// `width` characters where a line would be longer. Returns `status`, the
// exit status to end with.
int SayCannotStart(const std::string& message, int status, const ErrorOutlets& outlets = ErrorOutlets::Desktop());

// Breaks text into lines of at most width bytes at spaces (a longer word keeps its own line).
std::string BreakLines(const std::string& text, std::size_t width);

}  // namespace window
