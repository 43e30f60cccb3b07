#include "app/window/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/core/Game.h"
#include "app/window/Chrome.h"
#include "app/window/Fonts.h"
#include "app/window/FramePacing.h"
#include "app/window/InputRouter.h"
#include "app/window/PictureCache.h"
#include "app/window/Renderer.h"
#include "core/ContentFile.h"
#include "platform/desktop_opener.h"
#include "platform/desktop_share.h"
#include "platform/network_ads.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_pictures.h"
#include "platform/sqlite_store.h"

namespace window {

namespace {

using Input = WindowInput;

// The shortest time between two frames: 60 a second.
constexpr Uint32 kFrameMs = 16;

constexpr const char* kNoDisplay =
    "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot open. "
    "Start the game from a desktop session, under a virtual display with \"xvfb-run -a lifesim\", "
    "or play headless with \"lifesim --drive\" (see lifesim --help)";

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

std::string CurrentPanel(app::Game& game) {
  const auto* field = game.bindings().FindField("GameManager.currentPanel");
  if (!field) return {};
  const nlohmann::json value = (*field)();
  return value.is_string() ? value.get<std::string>() : std::string();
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
void Wait(app::Game& game, const platform::RealClock& clock, const Chrome& chrome, Input& input,
          const platform::ads::NetworkSdk& ads, SDL_Window* window, SDL_Renderer* renderer, bool& running) {
  const double now = clock.Now();
  const int timeout = WaitTimeoutMs(SecondsUntilNextChange(now, PendingChanges(game, input, ads)));
  SDL_Event ev;
  if (SDL_WaitEventTimeout(&ev, timeout)) Handle(ev, window, renderer, chrome, input, running);
}

}  // namespace

int RunWindow(const WindowOptions& options) {
  // Everything the game stands on is checked before a window appears, so a
  // start-up error is a message and exit status 1, never a half-open window.
  std::unique_ptr<core::Content> content;
  try {
    content = std::make_unique<core::Content>(
        core::Content::Load(options.contentDir));
  } catch (const core::ContentError& e) {
    return Fail(e.what());
  }
  std::unique_ptr<platform::SqlitePrefStore> store;
  try {
    store = std::make_unique<platform::SqlitePrefStore>(
        options.storePath.empty() ? platform::SqlitePrefStore::DefaultPath() : options.storePath);
  } catch (const platform::StoreError& e) {
    return Fail(e.what());
  }

  // With no display SDL would fall back to a driver that draws nowhere, and
  // the game would run unseen and never end. A driver asked for by name
  // (offscreen for benchmarks and tests) is the caller's choice.
  const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  if (!driverChosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return Fail(kNoDisplay);
  NameTheApplication(content->settings.packageId);

  SdlSession sdl;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail(std::string("cannot open a window: ") + SDL_GetError());
  sdl.video = true;
  // Without a display (the offscreen and dummy drivers), the software
  // renderer keeps graphics drivers from loading at all.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!driverChosen && (driver == "offscreen" || driver == "dummy")) return Fail(kNoDisplay);
  if (driver == "offscreen" || driver == "dummy") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  }
  std::unique_ptr<Fonts> fonts;
  try {
    fonts = std::make_unique<Fonts>();
  } catch (const platform::sdl::FontError& e) {
    return Fail(e.what());
  }

  int w = 0, h = 0;
  OpeningSize(w, h);
  const std::string title = content->settings.productName.empty() ? "lifesim" : content->settings.productName;
  sdl.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (!sdl.window) return Fail(std::string("cannot open a window: ") + SDL_GetError());
  sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
  if (!sdl.renderer) return Fail(std::string("cannot draw in the window: ") + SDL_GetError());

  const std::string& assets = options.assetsDir;
  platform::sdl::SdlPictures pictures(assets);
  if (SDL_Surface* icon = IMG_Load(pictures.PathOf("appIcon").c_str())) {
    SDL_SetWindowIcon(sdl.window, icon);
    SDL_FreeSurface(icon);
  }

  platform::Logger log;
  platform::RealClock clock;
  platform::ads::StandInConfig adConfig;
  try {
    adConfig = platform::ads::StandInConfig::FromJson(content->settings.adStandIn);
  } catch (const std::exception& e) {
    return Fail(std::string("content file settings.json, entry ") + e.what());
  }
  platform::sdl::SdlAudio audio(assets, log);
  // The store app's own addresses have no handler on a desktop: they open as the store's web page.
  platform::DesktopOpener opener(log, {{"market://details?id=", content->settings.storeDetailsAddress}});
  // A failure arrives from the thread that watched the handler; an event wakes the loop to tell the player.
  opener.OnFailure([] {
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
  });
  platform::DesktopShareSheet shareSheet(opener, log);
  shareSheet.SetClipboard([](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
  platform::ads::NetworkSdk ads(clock, adConfig);
  PictureCache cache(sdl.renderer, pictures, [&log](const std::string& message) { log.Warning(message); });
  Renderer renderer(sdl.renderer, *fonts, cache, KeepShapes::AtSecondUse);
  app::Backends backends{*store,
                         clock,
                         log,
                         audio,
                         pictures,
                         opener,
                         shareSheet,
                         ads,
                         {content->settings.packageId, content->settings.productName},
                         *content,
                         options.logOverlay || content->settings.logOverlay};

  std::unique_ptr<app::Game> game;
  try {
    game = std::make_unique<app::Game>(backends);
  } catch (const std::exception& e) {
    // A store or content error found while the game loads, or a scene that
    // does not match the code.
    return Fail(e.what());
  }

  Chrome chrome({[&ads] { ads.Close(); },
                 [&shareSheet](platform::DesktopShareSheet::Choice choice) { shareSheet.Choose(choice); },
                 [&shareSheet] { shareSheet.Dismiss(); },
                 [&log](const std::string& address) {
                   if (SDL_SetClipboardText(address.c_str()) != 0) {
                     log.Warning("cannot copy " + address + " to the clipboard: " + SDL_GetError());
                   }
                 },
                 [&opener] { opener.DismissFailure(); }});
  Input input(*game, chrome);
  bool coveredByUs = false;
  // An advert's events come from the SDK's thread: each wakes the loop.
  const Uint32 wakeEvent = SDL_RegisterEvents(1);
  game->loop().OnPost([wakeEvent] {
    if (wakeEvent == static_cast<Uint32>(-1)) return;
    SDL_Event ev{};
    ev.type = wakeEvent;
    SDL_PushEvent(&ev);
  });
  SDL_StartTextInput();
  bool running = true;
  bool drawn = false;
  Uint32 lastFrame = 0;
  while (running) {
    // The first frame is drawn at once; after that the loop sleeps until an
    // event comes or something on the screen is due to change.
    if (drawn) {
      Wait(*game, clock, chrome, input, ads, sdl.window, sdl.renderer, running);
      // Frames come at most 60 times a second: events that arrive sooner
      // are gathered into the next one.
      for (Uint32 since = SDL_GetTicks() - lastFrame; running && since < kFrameMs; since = SDL_GetTicks() - lastFrame) {
        SDL_Event ev;
        if (SDL_WaitEventTimeout(&ev, static_cast<int>(kFrameMs - since))) {
          Handle(ev, sdl.window, sdl.renderer, chrome, input, running);
        }
      }
    }
    SDL_Event ev;
    while (running && SDL_PollEvent(&ev)) Handle(ev, sdl.window, sdl.renderer, chrome, input, running);
    if (!running) break;
    lastFrame = SDL_GetTicks();

    game->loop().RunDue(clock.Now());
    game->loop().RunPosted();
    game->EndFrame();
    const auto overlay = ads.overlay();
    chrome.Update({overlay, ads.banner(), shareSheet.current(), opener.failure()});
    CoverGame(*game, overlay.kind != platform::ads::NetworkSdk::Overlay::Kind::None, coveredByUs);
    input.Tick();

    const View view = OutputView(sdl.renderer, chrome);
    FrameState state;
    state.currentPanel = CurrentPanel(*game);
    state.pressed = input.game().pressed();
    state.focused = input.game().focused();
    state.ring = input.game().ring();
    state.caret = CaretShown(clock.Now());
    renderer.Draw(game->ui(), view, state);
    FrameState chromeState;
    chromeState.pressed = input.chrome().pressed();
    chromeState.ring = input.chrome().ring();
    renderer.Draw(chrome.ui(), view, chromeState, Renderer::Layer::Over);
    SDL_RenderPresent(sdl.renderer);
    if (!drawn) {
      // Shown only now that it has a renderer and a frame: a window mapped
      // while its renderer is made is unmapped and mapped again, and a click
      // in that moment would be lost.
      SDL_ShowWindow(sdl.window);
      drawn = true;
    }
  }
  game->loop().OnPost(nullptr);
  SDL_StopTextInput();
  // Every event has committed its writes as it returned; the game goes first,
  // then what it stood on.
  game.reset();
  return 0;
}

}  // namespace window
