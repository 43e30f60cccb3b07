#include "app/window/Window.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/core/Game.h"
#include "app/window/Chrome.h"
#include "app/window/Fonts.h"
#include "app/window/FramePacing.h"
#include "app/window/Helper.h"
#include "app/window/InputRouter.h"
#include "app/window/PictureCache.h"
#include "app/window/Renderer.h"
#include "core/ContentFile.h"
#include "platform/desktop/desktop_opener.h"
#include "platform/desktop/desktop_share.h"
#include "platform/ads/network_ads.h"
#include "platform/sdl/png.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_pictures.h"
#include "platform/sqlite/sqlite_store.h"

namespace window {

namespace {

using Input = WindowInput;

// The shortest time between two frames: 60 a second.
constexpr Uint32 kFrameMs = 16;

constexpr const char* kWhereToPlay =
    "Start the game from a desktop session, under a virtual display with \"xvfb-run -a lifesim\" "
    "(Debian's xvfb package), or play headless with \"lifesim --drive\" (see lifesim --help)";

std::string NoDisplay() {
  return std::string("no display found (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot open. ") +
         kWhereToPlay;
}

// DISPLAY or WAYLAND_DISPLAY is set, but SDL could reach neither and fell
// back to a driver that draws nowhere: the message names what was tried.
std::string DisplayUnreachable() {
  std::string tried;
  for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"}) {
    if (const char* value = std::getenv(name)) tried += std::string(tried.empty() ? "" : " or ") + name + "=" + value;
  }
  return "cannot connect to the display (" + tried + "), so the window cannot open. " + kWhereToPlay;
}

// The desktop matches the window to the game's desktop entry and icon by the
// application id: the X11 window class and the Wayland app id. The menu game
// also lets the screensaver run, which SDL would otherwise keep off.
void NameTheApplication(const std::string& appId) {
  if (!appId.empty()) {
    setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
  }
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
}

int Fail(const std::string& message) {
  std::cerr << "lifesim: " << message << "\n";
  return 1;
}

// SDL's own objects, released in the right order however the window ends.
struct SdlSession {
  bool video = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  ~SdlSession() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

// The default size, made smaller (keeping the phone's shape) when the
// screen cannot hold it.
void OpeningSize(int& w, int& h) {
  w = kDefaultWindowWidth;
  h = kDefaultWindowHeight;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  const float k = std::min({1.0f, static_cast<float>(usable.w) * 0.95f / static_cast<float>(w),
                            static_cast<float>(usable.h) * 0.92f / static_cast<float>(h)});
  w = std::max(90, static_cast<int>(static_cast<float>(w) * k));
  h = std::max(160, static_cast<int>(static_cast<float>(h) * k));
}

// Output pixels a window point: more than 1 on high-density screens.
float PointsToPixels(SDL_Window* window, SDL_Renderer* renderer) {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_GetRendererOutputSize(renderer, &ow, &oh);
  return ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
}

// The output as the game and the chrome lie in it now (with a banner's strip).
View OutputView(SDL_Renderer* renderer, const Chrome& chrome) {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer, &ow, &oh);
  return chrome.ViewFor(ow, oh);
}

void Handle(const SDL_Event& ev, SDL_Window* window, SDL_Renderer* renderer, const Chrome& chrome, Input& input,
            bool& running) {
  if (ev.type == SDL_QUIT) {
    running = false;
    return;
  }
  input.Handle(ev, OutputView(renderer, chrome), PointsToPixels(window, renderer));
}

// While an advert covers the game, the game's own advert panel is shown, so
// that the game (and a tester asking it) sees no clickable button beneath.
void CoverGame(app::Game& game, bool covered, bool& coveredByUs) {
  platform::ui::Element* panel = game.ui().Find("advertPanel");
  if (!panel) return;
  if (covered && !panel->shown()) {
    panel->Show();
    coveredByUs = true;
  } else if (!covered && coveredByUs) {
    panel->Hide();
    coveredByUs = false;
  }
}

// What may change the screen by itself now.
Pending PendingChanges(app::Game& game, Input& input, const platform::ads::NetworkSdk& ads) {
  Pending p;
  p.endOfFrameSteps = game.scheduler().pendingEndOfFrame() > 0;
  p.nextDue = game.scheduler().NextDue();
  p.caretShown = input.game().focused() != nullptr;
  const auto overlay = ads.overlay();
  if (overlay.kind != platform::ads::NetworkSdk::Overlay::Kind::None) p.countdownLeft = overlay.secondsLeft;
  return p;
}

// Sleeps until an event comes (handling it) or the screen is due to change.
// With no event waiting, the store first makes the last commits durable, off
// the way of a press, and the sleep ends when it has work again.
void Wait(app::Game& game, platform::SqlitePrefStore& store, const platform::RealClock& clock, const Chrome& chrome,
          Input& input, const platform::ads::NetworkSdk& ads, SDL_Window* window, SDL_Renderer* renderer,
          bool& running) {
  const double now = clock.Now();
  double until = SecondsUntilNextChange(now, PendingChanges(game, input, ads));
  if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
    const double storeWork = store.Idle(now);
    if (storeWork >= 0 && (until < 0 || storeWork < until)) until = storeWork;
  }
  const int timeout = WaitTimeoutMs(until);
  SDL_Event ev;
  if (SDL_WaitEventTimeout(&ev, timeout)) Handle(ev, window, renderer, chrome, input, running);
}

// Why the window cannot start: said on standard error, exit status 1.
class CannotStart : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A video driver asked for by name (offscreen for benchmarks and tests) is
// the caller's choice.
bool DriverChosen() { return std::getenv("SDL_VIDEODRIVER") != nullptr; }

// With no display SDL would fall back to a driver that draws nowhere, and
// the game would run unseen and never end, so this is known before any file
// is opened.
void RequireDisplay() {
  if (!DriverChosen() && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) throw CannotStart(NoDisplay());
}

// What the game stands on, checked before a window appears, so that a
// start-up error is a message and never a half-open window.
core::Content LoadContent(const WindowOptions& options) {
  try {
    return core::Content::Load(options.contentDir);
  } catch (const core::ContentError& e) {
    throw CannotStart(e.what());
  }
}

std::unique_ptr<platform::SqlitePrefStore> OpenStore(const WindowOptions& options) {
  try {
    // The check of the whole file runs beside the first frame (Session).
    return std::make_unique<platform::SqlitePrefStore>(
        options.storePath.empty() ? platform::SqlitePrefStore::DefaultPath() : options.storePath,
        platform::SqlitePrefStore::Check::Later);
  } catch (const platform::StoreError& e) {
    throw CannotStart(e.what());
  }
}

// Opens the window, hidden until its first frame is drawn, and its renderer.
void OpenWindow(SdlSession& sdl, const core::Content& content) {
  const bool driverChosen = DriverChosen();
  NameTheApplication(content.settings.packageId);

  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw CannotStart(std::string("cannot open a window: ") + SDL_GetError());
  sdl.video = true;
  // Without a display (the offscreen and dummy drivers), the software
  // renderer keeps graphics drivers from loading at all.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!driverChosen && (driver == "offscreen" || driver == "dummy")) throw CannotStart(DisplayUnreachable());
  if (driver == "offscreen" || driver == "dummy") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  }
}

void CreateWindow(SdlSession& sdl, const core::Content& content) {
  int w = 0, h = 0;
  OpeningSize(w, h);
  const std::string title = content.settings.productName.empty() ? "lifesim" : content.settings.productName;
  sdl.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (!sdl.window) throw CannotStart(std::string("cannot open a window: ") + SDL_GetError());
  sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
  if (!sdl.renderer) throw CannotStart(std::string("cannot draw in the window: ") + SDL_GetError());
}

std::unique_ptr<Fonts> LoadFonts() {
  try {
    auto fonts = std::make_unique<Fonts>();
    fonts->Warm(Weight::Regular);
    fonts->Warm(Weight::Bold);
    return fonts;
  } catch (const platform::sdl::FontError& e) {
    throw CannotStart(e.what());
  }
}

platform::ads::StandInConfig AdvertConfig(const core::Content& content, app::Controls controls) {
  try {
    auto config = platform::ads::StandInConfig::FromJson(nlohmann::json::parse(content.settings.adStandIn));
    config.displayAdverts = controls == app::Controls::Developer;
    return config;
  } catch (const std::exception& e) {
    throw CannotStart(std::string("content file settings.json, entry ") + e.what());
  }
}

// The desktop's backends of the game: pictures and sound from the assets,
// the real clock, the desktop's opener and share sheet, and the stand-in
// advertising network.
struct Desktop {
  Desktop(const std::string& assets, const core::Content& content, app::Controls controls)
      : pictures(assets),
        audio(assets, log),
        // The store app's own addresses have no handler on a desktop: they open as the store's web page.
        opener(log, {{"market://details?id=", content.settings.storeDetailsAddress}}),
        shareSheet(opener, log),
        ads(clock, AdvertConfig(content, controls)) {
    // A failure arrives from the thread that watched the handler; an event wakes the loop to tell the player.
    opener.OnFailure([] {
      SDL_Event wake{};
      wake.type = SDL_USEREVENT;
      SDL_PushEvent(&wake);
    });
    shareSheet.SetClipboard([](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
  }

  // The window's icon, given once its first frame shows: decoding it
  // would hold the first frame back, and the desktop takes an icon at any time.
  void ShowIcon(SDL_Window* window) const {
    std::string error;
    if (SDL_Surface* icon = platform::sdl::LoadPng(pictures.PathOf("appIcon"), error)) {
      SDL_SetWindowIcon(window, icon);
      SDL_FreeSurface(icon);
    }
  }

  platform::Logger log;
  platform::RealClock clock;
  platform::sdl::SdlPictures pictures;
  platform::sdl::SdlAudio audio;
  platform::DesktopOpener opener;
  platform::DesktopShareSheet shareSheet;
  platform::ads::NetworkSdk ads;
};

std::unique_ptr<app::Game> StartGame(app::Backends& backends) {
  try {
    return std::make_unique<app::Game>(backends);
  } catch (const std::exception& e) {
    // A store or content error found while the game loads, or a scene that
    // does not match the code.
    throw CannotStart(e.what());
  }
}

// The window's own overlays: the advert, the share chooser, a failed address.
Chrome::Actions ChromeActions(Desktop& d) {
  return {[&d] { d.ads.Close(); },
          [&d](platform::DesktopShareSheet::Choice choice) { d.shareSheet.Choose(choice); },
          [&d] { d.shareSheet.Dismiss(); },
          [&d](const std::string& address) {
            if (SDL_SetClipboardText(address.c_str()) != 0) {
              d.log.Warning("cannot copy " + address + " to the clipboard: " + SDL_GetError());
            }
          },
          [&d] { d.opener.DismissFailure(); }};
}

// An advert's events come from the SDK's thread: each wakes the loop.
void WakeOnPostedEvents(app::Game& game) {
  const Uint32 wakeEvent = SDL_RegisterEvents(1);
  game.loop().OnPost([wakeEvent] {
    if (wakeEvent == static_cast<Uint32>(-1)) return;
    SDL_Event ev{};
    ev.type = wakeEvent;
    SDL_PushEvent(&ev);
  });
}

// One running window: the loop of waiting, stepping the game and drawing.
class Session {
 public:
  Session(SdlSession& sdl, Desktop& desktop, platform::SqlitePrefStore& store, Helper& storeChecker, app::Game& game,
          Renderer& renderer)
      : sdl_(sdl), d_(desktop), store_(store), storeChecker_(storeChecker), game_(game), renderer_(renderer), chrome_(ChromeActions(desktop), game.content().tips),
        input_(game, chrome_) {}

  void Run() {
    WakeOnPostedEvents(game_);
    SDL_StartTextInput();
    while (running_) {
      // The first frame is drawn at once; after that the loop sleeps until an
      // event comes or something on the screen is due to change.
      if (drawn_) WaitForChange();
      HandleWaitingEvents();
      if (!running_) break;
      lastFrame_ = SDL_GetTicks();
      Step();
      Draw();
      if (!drawn_) {
        // Shown only now that it has a renderer and a frame: a window mapped
        // while its renderer is made is unmapped and mapped again, and a click
        // in that moment would be lost.
        SDL_ShowWindow(sdl_.window);
        drawn_ = true;
        // The store's file is checked whole once the first frame is out, so
        // that a long history does not hold it back.
        storeChecked_ = storeChecker_.Run([this] { store_.FinishCheck(); });
      }
    }
    game_.loop().OnPost(nullptr);
    SDL_StopTextInput();
  }

 private:
  void WaitForChange() {
    if (!startedUp_) {
      // The window's icon and the controllers wait a frame's time after the
      // first frame: neither is needed before the player sees the game, and
      // on a busy machine the desktop needs the processor then to put the
      // frame on the screen. What came meanwhile is drawn at once.
      const bool handled = PaceFrame();
      AwaitStoreCheck();
      startedUp_ = true;
      if (!running_) return;
      d_.ShowIcon(sdl_.window);
      // Controllers already plugged in arrive as events, handled with the next ones.
      input_.StartControllers();
      if (handled) return;
    }
    Wait(game_, store_, d_.clock, chrome_, input_, d_.ads, sdl_.window, sdl_.renderer, running_);
    PaceFrame();
  }

  // Frames come at most 60 times a second: events that arrive sooner are
  // gathered into the next one. Whether any came.
  bool PaceFrame() {
    bool handled = false;
    for (Uint32 since = SDL_GetTicks() - lastFrame_; running_ && since < kFrameMs; since = SDL_GetTicks() - lastFrame_) {
      SDL_Event ev;
      if (SDL_WaitEventTimeout(&ev, static_cast<int>(kFrameMs - since))) {
        Handle(ev, sdl_.window, sdl_.renderer, chrome_, input_, running_);
        handled = true;
      }
    }
    return handled;
  }

  // A damaged store is refused before the player plays on it (a commit
  // meanwhile waits for the check).
  void AwaitStoreCheck() {
    if (!storeChecked_.valid()) return;
    try {
      storeChecked_.get();
    } catch (const platform::StoreError& e) {
      throw CannotStart(e.what());
    }
  }

  void HandleWaitingEvents() {
    SDL_Event ev;
    while (running_ && SDL_PollEvent(&ev)) Handle(ev, sdl_.window, sdl_.renderer, chrome_, input_, running_);
  }

  // Timed steps, the SDK's events and the end of the frame; then the window's overlays follow the game.
  void Step() {
    game_.loop().RunDue(d_.clock.Now());
    game_.loop().RunPosted();
    game_.EndFrame();
    const auto overlay = d_.ads.overlay();
    chrome_.Update({overlay, d_.ads.banner(), d_.shareSheet.current(), d_.opener.failure()});
    CoverGame(game_, overlay.kind != platform::ads::NetworkSdk::Overlay::Kind::None, coveredByUs_);
    input_.Tick();
  }

  void Draw() {
    const View view = OutputView(sdl_.renderer, chrome_);
    FrameState state;
    state.currentPanel = game_.CurrentPanel();
    state.pressed = input_.game().pressed();
    state.focused = input_.game().focused();
    state.ring = input_.game().ring();
    state.caret = CaretShown(d_.clock.Now());
    renderer_.Draw(game_.ui(), view, state);
    FrameState chromeState;
    chromeState.pressed = input_.chrome().pressed();
    chromeState.ring = input_.chrome().ring();
    renderer_.Draw(chrome_.ui(), view, chromeState, Renderer::Layer::Over);
    SDL_RenderPresent(sdl_.renderer);
  }

  SdlSession& sdl_;
  Desktop& d_;
  platform::SqlitePrefStore& store_;
  Helper& storeChecker_;
  std::future<void> storeChecked_;
  app::Game& game_;
  Renderer& renderer_;
  Chrome chrome_;
  Input input_;
  bool coveredByUs_ = false;
  bool running_ = true;
  bool drawn_ = false;
  bool startedUp_ = false;  // the icon given and the controllers started
  Uint32 lastFrame_ = 0;
};

}  // namespace

int RunWindow(const WindowOptions& options) {
  // Each of the window's threads allocates from an arena of its own. What a
  // helper frees at the top of its arena goes back to the system once more
  // than 32 KiB lies free there, not 128 KiB: setting the fonts up leaves
  // some 0.3 MiB free, which the process would otherwise keep to its end.
  mallopt(M_TRIM_THRESHOLD, 32 * 1024);
  try {
    RequireDisplay();
    // The fonts, both faces set up, take the longest of what the first frame
    // waits for, and need nothing of the rest: they are opened on a thread
    // of their own from the start. Their errors are still said after the
    // content's, the display's and the store's.
    Helper fontsHelper;
    auto fontsLoading = fontsHelper.Run(LoadFonts);
    const core::Content content = LoadContent(options);
    // The display is reached before the store is opened, so that a game
    // that cannot show itself leaves no save behind.
    SdlSession sdl;
    OpenWindow(sdl, content);
    // The store is opened beside the window being made.
    Helper storeHelper;
    auto storeOpening = storeHelper.Run([&options] { return OpenStore(options); });
    try {
      CreateWindow(sdl, content);
    } catch (const CannotStart&) {
      // A store that cannot be opened is said first, as it was found first.
      storeOpening.get();
      throw;
    }
    // A player sees only what a player can use, unless asked for more.
    const app::Controls controls = options.developer.value_or(content.settings.developer) ? app::Controls::Developer
                                                                                          : app::Controls::Player;
    Desktop desktop(options.assetsDir, content, controls);
    PictureCache cache(sdl.renderer, desktop.pictures,
                       [&desktop](const std::string& message) { desktop.log.Warning(message); });
    // A store that cannot be opened is still said before the fonts.
    std::unique_ptr<Fonts> fonts;
    try {
      fonts = fontsLoading.get();
    } catch (const CannotStart&) {
      storeOpening.get();
      throw;
    }
    Renderer renderer(sdl.renderer, *fonts, cache, KeepShapes::AtSecondUse);
    const auto store = storeOpening.get();
    app::Backends backends{*store,
                           desktop.clock,
                           desktop.log,
                           desktop.audio,
                           desktop.pictures,
                           desktop.opener,
                           desktop.shareSheet,
                           desktop.ads,
                           {content.settings.packageId, content.settings.productName},
                           content,
                           options.logOverlay || content.settings.logOverlay,
                           controls};
    // Every event commits its writes as it returns; the game goes first, then what it stood on.
    const auto game = StartGame(backends);
    Helper storeChecker;
    Session(sdl, desktop, *store, storeChecker, *game, renderer).Run();
  } catch (const CannotStart& e) {
    return Fail(e.what());
  }
  return 0;
}

}  // namespace window
