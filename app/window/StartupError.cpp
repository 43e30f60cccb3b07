#include "app/window/StartupError.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>

namespace window {

namespace {

// A message box wider than this would not fit a small screen.
constexpr std::size_t kBoxWidth = 72;

}  // namespace

ErrorOutlets ErrorOutlets::Desktop() {
  ErrorOutlets outlets;
  outlets.err = &std::cerr;
  outlets.errIsTerminal = ::isatty(STDERR_FILENO) == 1;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const std::string chosen = driver ? driver : "";
  if (chosen != "offscreen" && chosen != "dummy") {
    outlets.box = [](const std::string& title, const std::string& text) {
      // Without a display it cannot be shown, and the line on standard error is all there is.
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
    };
  }
  return outlets;
}

std::string BreakLines(const std::string& text, std::size_t width) {
  std::string out, line;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t to = text.find(' ', from);
    if (to == std::string::npos) to = text.size();
    const std::string word = text.substr(from, to - from);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    from = to + 1;
  }
  return out + line;
}

int SayCannotStart(const std::string& message, int status, const ErrorOutlets& outlets) {
  if (outlets.err) *outlets.err << "lifesim: " << message << "\n" << std::flush;
  if (!outlets.errIsTerminal && outlets.box) outlets.box(kCannotStartTitle, BreakLines(message, kBoxWidth));
  return status;
}

}  // namespace window
