/*
 * Draws one frame of an element tree offscreen and saves it as a PNG, reporting failure as text.
 * SaveGameScreenshot turns a running game's state into plain arguments and hands them to
 * SaveScreenshot, which builds the frame state and the chrome, draws both and writes the file.
 */
#include "app/window/Screenshot.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "app/window/Offscreen.h"
#include "app/window/Window.h"

namespace window {

std::string SaveScreenshot(const platform::ui::Tree& ui, const std::string& file, const std::string& assetsDir,
                           const std::string& currentPanel, LogOverlay log, const Chrome::State& over,
                           const platform::ui::Element* focus, const std::vector<std::string>& tips) {
  // Building the offscreen target is inside the try too, so a failure there also comes back as the
  // error text.
  try {
    Offscreen offscreen(kDefaultWindowWidth, kDefaultWindowHeight, assetsDir);
    FrameState state;
    state.currentPanel = currentPanel;
    state.logOverlay = log == LogOverlay::Shown;
    // An element of another kind sets neither field. The caret stays off, so a focused input is
    // drawn without one.
    if (focus && focus->kind() == platform::ui::Kind::Input) state.focused = focus;
    if (focus && focus->kind() == platform::ui::Kind::Button) state.ring = focus;
    // Nothing is clicked in a picture: the chrome's buttons need no actions.
    Chrome chrome({}, tips);
    chrome.Update(over);
    offscreen.Draw(ui, state, &chrome);
    return offscreen.SavePng(file);
  } catch (const std::exception& e) {
    return e.what();
  }
}

std::string SaveGameScreenshot(app::Game& game, const app::Covering& covering, const std::string& file,
                               const std::string& assetsDir, LogOverlay log) {
  const std::string current = game.CurrentPanel();
  using Overlay = platform::ads::NetworkSdk::Overlay;
  Chrome::State over;
  // The driver's adverts have no countdown: an interstitial is drawn as the
  // player may close it, a video as it starts.
  if (covering.advert == "interstitial") {
    over.advert.kind = Overlay::Kind::Interstitial;
    over.advert.closable = true;
  } else if (covering.advert == "video") {
    over.advert.kind = Overlay::Kind::Video;
    over.advert.secondsLeft = platform::ads::StandInConfig{}.videoSeconds;
    over.advert.closable = true;
  }
  // Points into covering, which outlives the drawing below.
  if (covering.share) over.share = &*covering.share;
  // With the ring hidden the focus is dropped altogether, so a focused input loses its frame too.
  const platform::ui::Element* focus = game.keys().ringShown() ? game.keys().focused() : nullptr;
  return SaveScreenshot(game.ui(), file, assetsDir, current, log, over, focus, game.content().tips);
}

}  // namespace window
