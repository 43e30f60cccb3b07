#include "app/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <tuple>

#include <nlohmann/json.hpp>

#include "app/core/Game.h"
#include "app/window/Desktop.h"
#include "app/window/DesktopScale.h"
#include "app/window/Fonts.h"
#include "app/window/Helper.h"
#include "app/window/PictureCache.h"
#include "app/window/Renderer.h"
#include "app/window/Session.h"
#include "app/window/StartupError.h"
#include "core/ContentFile.h"
#include "platform/desktop/raise_request.h"
#include "platform/build.h"
#include "platform/sqlite/sqlite_store.h"
#include "platform/words.h"

namespace window {

namespace {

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

// The default size at the desktop's scale, made smaller (keeping the
// phone's shape) when the screen cannot hold it.
void OpeningSize(int& w, int& h, float scale) {
  w = static_cast<int>(std::lround(static_cast<float>(kDefaultWindowWidth) * scale));
  h = static_cast<int>(std::lround(static_cast<float>(kDefaultWindowHeight) * scale));
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  const float k = std::min({1.0f, static_cast<float>(usable.w) * 0.95f / static_cast<float>(w),
                            static_cast<float>(usable.h) * 0.92f / static_cast<float>(h)});
  w = std::max(90, static_cast<int>(static_cast<float>(w) * k));
  h = std::max(160, static_cast<int>(static_cast<float>(h) * k));
}

using CannotStart = WindowError;

// A video driver asked for by name (offscreen for benchmarks and tests) is
// the caller's choice.
bool DriverChosen() { return std::getenv("SDL_VIDEODRIVER") != nullptr; }

// With no display SDL would fall back to a driver that draws nowhere, and
// the game would run unseen and never end, so this is known before any file
// is opened.
void RequireDisplay() {
  // A browser's page always has its canvas.
  if constexpr (platform::kBrowser) return;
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

// A second start finds the save held by a running window, which it asked
// to come to the front.
class AlreadyRunning : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::unique_ptr<platform::SqlitePrefStore> OpenStore(const WindowOptions& options) {
  std::string path = options.storePath;
  try {
    if (path.empty()) path = platform::SqlitePrefStore::DefaultPath();
    // The check of the whole file runs beside the first frame (Session).
    return std::make_unique<platform::SqlitePrefStore>(path, platform::SqlitePrefStore::Check::Later);
  } catch (const platform::StoreError& e) {
    if (!path.empty() && platform::RequestRaise(path)) {
      throw AlreadyRunning("the game is already running with the save " + path + ": its window was brought to the front");
    }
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

void CreateWindow(SdlSession& sdl, const core::Content& content, const std::optional<std::pair<int, int>>& size) {
  if (sdl.window && sdl.renderer) return;  // made already (WindowOptions::window)
  int w = 0, h = 0;
  if (size) {
    std::tie(w, h) = *size;
  } else {
    OpeningSize(w, h, DesktopScale());
  }
  const std::string title = content.settings.productName.empty() ? "lifesim" : content.settings.productName;
  sdl.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (!sdl.window) throw CannotStart(std::string("cannot open a window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(sdl.window, kMinimumWindowWidth, kMinimumWindowHeight);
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

std::unique_ptr<app::Game> StartGame(app::Backends& backends) {
  try {
    return std::make_unique<app::Game>(backends);
  } catch (const std::exception& e) {
    // A store or content error found while the game loads, or a scene that
    // does not match the code.
    throw CannotStart(e.what());
  }
}

// The language the player chose on the settings screen, else the one the
// environment asks for.
void UseLanguage(platform::PrefStore& store, Desktop& d, const std::string& localeDir) {
  namespace words = platform::words;
  const std::string chosen = store.GetString("Language", "");
  const std::string code = !chosen.empty() && words::IsShipped(chosen)
                               ? chosen
                               : words::FromEnvironment([](const char* name) -> const char* { return std::getenv(name); });
  if (!words::Use(code, localeDir)) {
    d.log.Warning("there is no catalogue of the language " + code + " in " + localeDir + ": playing in English");
  }
}

}  // namespace

// Everything a running window holds, in the order it is made: it goes in
// the reverse order, the game first, then what it stood on.
struct WindowSession::Parts {
  std::unique_ptr<const core::Content> content;
  SdlSession sdl;
  std::unique_ptr<Desktop> desktop;
  std::unique_ptr<PictureCache> cache;
  std::unique_ptr<Fonts> fonts;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<platform::SqlitePrefStore> store;
  std::unique_ptr<app::Backends> backends;
  std::unique_ptr<app::Game> game;
  std::unique_ptr<Session> session;
  std::string localeDir;
  // Goes first, while the save is still held: a second start raises this window.
  std::unique_ptr<platform::RaiseListener> raise;
};

WindowSession::WindowSession(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
WindowSession::~WindowSession() = default;

bool WindowSession::Step(Wait wait) {
  if (!parts_->session->Step(wait)) return false;
  if (platform::words::TakeChoice()) Relaunch();
  return true;
}

void WindowSession::Relaunch() {
  Parts& p = *parts_;
  const bool byKeys = p.game->keys().ringShown();
  p.session.reset();
  p.game.reset();
  UseLanguage(*p.store, *p.desktop, p.localeDir);
  p.game = StartGame(*p.backends);
  p.game->Call("GameManager.OnClickSettings", "");
  // The keys go on from the language button, so that pressing it again
  // chooses the next language, as it did before the change.
  if (platform::ui::Element* language = p.game->FindButton("SettingsPanelScript.OnClickLanguage", "")) {
    p.game->keys().focus().Set(language);
    p.game->keys().KeepRing(byKeys);
  }
  p.session = std::make_unique<Session>(p.sdl, *p.desktop, *p.store, *p.game, *p.renderer);
}

std::optional<platform::ui::Rect> WindowSession::Where(const std::string& what) const {
  return parts_->session->Where(what);
}

std::optional<std::string> WindowSession::Text(const std::string& element) const {
  const platform::ui::Element* e = parts_->game->ui().Find(element);
  if (!e) return std::nullopt;
  return e->text();
}

nlohmann::json WindowSession::Field(const std::string& name) const {
  const auto* field = parts_->game->bindings().FindField(name);
  return field ? (*field)() : nlohmann::json();
}

std::unique_ptr<WindowSession> WindowSession::Open(const WindowOptions& options) {
  RequireDisplay();
  Helper fontsHelper, storeHelper;
  auto p = std::make_unique<Parts>();
  p->sdl.window = options.window;
  p->sdl.renderer = options.renderer;
  p->content = std::make_unique<const core::Content>(LoadContent(options));
  const core::Content& content = *p->content;
  // The display is reached before the store is opened, so that a game
  // that cannot show itself leaves no save behind.
  OpenWindow(p->sdl, content);
  // The fonts, both faces set up, and the store need nothing of the rest:
  // they are opened on threads of their own beside the window being made.
  // Not sooner: on X11 the video's start took 8 to 10 ms longer with the
  // fonts opened beside it (Xvfb), where the window and its renderer take
  // far longer than the fonts; and the application's name is set in the
  // environment before a thread reads it. Their errors are still said
  // after the content's, the display's and the store's.
  auto fontsLoading = fontsHelper.Run(LoadFonts);
  auto storeOpening = storeHelper.Run([&options] { return OpenStore(options); });
  try {
    CreateWindow(p->sdl, content, options.size);
  } catch (const CannotStart&) {
    // A store that cannot be opened is said first, as it was found first.
    storeOpening.get();
    throw;
  }
  // A player sees only what a player can use, unless asked for more.
  const app::Controls controls = options.developer.value_or(content.settings.developer) ? app::Controls::Developer
                                                                                        : app::Controls::Player;
  p->desktop = std::make_unique<Desktop>(options.assetsDir, content, controls);
  Desktop& desktop = *p->desktop;
  p->cache = std::make_unique<PictureCache>(p->sdl.renderer, desktop.pictures,
                                            [&desktop](const std::string& message) { desktop.log.Warning(message); });
  // A store that cannot be opened is still said before the fonts.
  try {
    p->fonts = fontsLoading.get();
  } catch (const CannotStart&) {
    storeOpening.get();
    throw;
  }
  // The fonts' helper is done with them: the window's thread holds them now.
  p->fonts->TakeBack();
  p->renderer = std::make_unique<Renderer>(p->sdl.renderer, *p->fonts, *p->cache, KeepShapes::AtSecondUse);
  p->store = storeOpening.get();
  if (options.committed) p->store->OnCommitted(options.committed);
  p->backends = std::make_unique<app::Backends>(app::Backends{*p->store,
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
                                                              controls});
  // Every event commits its writes as it returns.
  p->localeDir = options.localeDir;
  UseLanguage(*p->store, desktop, p->localeDir);
  p->game = StartGame(*p->backends);
  p->session = std::make_unique<Session>(p->sdl, desktop, *p->store, *p->game, *p->renderer);
  RaiseEvent();
  // A browser's page has one tab of the game at a time (the page sees to
  // it) and no window to raise.
  if constexpr (!platform::kBrowser) {
    p->raise = std::make_unique<platform::RaiseListener>(p->store->path(), [] {
      SDL_Event ev{};
      ev.type = RaiseEvent();
      SDL_PushEvent(&ev);
    });
    if (!p->raise->error().empty()) desktop.log.Warning("a second start cannot raise this window: " + p->raise->error());
  }
  return std::unique_ptr<WindowSession>(new WindowSession(std::move(p)));
}

int RunWindow(const WindowOptions& options) {
  try {
    const auto session = WindowSession::Open(options);
    while (session->Step(WindowSession::Wait::UntilChange)) {
    }
  } catch (const AlreadyRunning& e) {
    std::cout << "lifesim: " << e.what() << "\n";
    return 0;
  } catch (const CannotStart& e) {
    return SayCannotStart(e.what(), 1);
  }
  return 0;
}

}  // namespace window
