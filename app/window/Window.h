#pragma once
// The desktop window: a phone-shaped SDL2 front-end over the game's element tree.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/ui.h"

struct SDL_Window;
struct SDL_Renderer;

namespace window {

// The window's size when it opens, and so the size of screenshots: the
// 360x640 logical screen at 1.5 pixels a unit.
inline constexpr int kDefaultWindowWidth = 540;
inline constexpr int kDefaultWindowHeight = 960;
inline constexpr float kDefaultScale = 1.5f;
// The least the window can be made: the logical screen at three quarters,
// where the smallest text still reads.
inline constexpr int kMinimumWindowWidth = 270;
inline constexpr int kMinimumWindowHeight = 480;

struct WindowOptions {
  std::string storePath;   // empty: the default place of the store
  std::string contentDir;  // the content files
  std::string assetsDir;   // the generated pictures and sounds
  std::string localeDir;   // the catalogues of the languages
  bool logOverlay = false;
  // Whether the window shows what only a developer can use; without it the
  // content's "developer" setting decides.
  std::optional<bool> developer;
  // The window's size in points when it opens; without it the default,
  // made smaller to fit the screen (a browser's page gives its own size).
  std::optional<std::pair<int, int>> size;
  // Called after each commit of the store that wrote something (a
  // browser's page copies the save to its storage then).
  std::function<void()> committed;
  // A window and its renderer made already, which the game then shows in
  // (a browser's page shows its first frame in them while the game
  // starts): the session owns them from the start of Open.
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
};

// Why the window cannot start (a store, content, display or font error),
// in words for the player.
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One running window: the game, everything it stands on and the loop's
// state, held on the heap, so that the desktop's loop and a browser's frame
// callback step the same session.
class WindowSession {
 public:
  // Opens the window and starts the game in it. Throws WindowError.
  static std::unique_ptr<WindowSession> Open(const WindowOptions& options);
  ~WindowSession();
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  // How a step waits for something to happen.
  enum class Wait {
    // The desktop: sleeps (in SDL_WaitEventTimeout) until an event comes or
    // something on the screen is due to change, and draws at most 60 frames
    // a second. An idle window does not wake.
    UntilChange,
    // A browser's frame callback, which the browser paces: handles what has
    // come and returns at once, drawing only when something changed.
    No,
  };
  // One turn of the window: the events that came, the timed steps and the
  // adverts' events due, and the frame drawn. False once the player has
  // closed the window; the session is then done.
  bool Step(Wait wait);

  // What a test of a running window asks: where a visible button bound to
  // `what` ("GameManager.OnClickJobs", or with its argument), or else the
  // element of that name, lies in the window, in points (the window's own
  // overlays first); nothing when there is none.
  std::optional<platform::ui::Rect> Where(const std::string& what) const;
  // A field of the game as the driver reads it ("GameManager.currentPanel"); null when there is none.
  nlohmann::json Field(const std::string& name) const;
  // The text the game's element of that name shows; nothing when there is no such element.
  std::optional<std::string> Text(const std::string& element) const;

 private:
  struct Parts;
  explicit WindowSession(std::unique_ptr<Parts> parts);
  // A language chosen on the settings screen sets the game up again in it,
  // on the settings screen: the life itself is in the store.
  void Relaunch();
  std::unique_ptr<Parts> parts_;
};

// Runs the game in a window until the player closes it. Returns the exit
// status: 0 when the window was closed, 1 when the game could not start
// (a store, content or font error, said on standard error).
int RunWindow(const WindowOptions& options);

}  // namespace window
