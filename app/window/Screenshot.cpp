#include "app/window/Screenshot.h"

#include <exception>

#include "app/window/Offscreen.h"
#include "app/window/Window.h"

namespace window {

std::string SaveScreenshot(const platform::ui::Tree& ui, const std::string& file, const std::string& assetsDir,
                           const std::string& currentPanel, LogOverlay log) {
  try {
    Offscreen offscreen(kDefaultWindowWidth, kDefaultWindowHeight, assetsDir);
    FrameState state;
    state.currentPanel = currentPanel;
    state.logOverlay = log == LogOverlay::Shown;
    offscreen.Draw(ui, state);
    return offscreen.SavePng(file);
  } catch (const std::exception& e) {
    return e.what();
  }
}

}  // namespace window
