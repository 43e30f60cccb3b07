/*
 * Runs the game inside a browser page: one heap-held object owns the content, the save, the SDL
 * window and the game, and the browser calls its frame step. Each step feeds SDL's events to the
 * input, runs due advert and game work, brings the overlays up to date and draws only when
 * something may have changed. The parts refer to one another, so the order of building and of
 * taking down matters. Two exported functions answer questions about the running game as JSON.
 */
#include "app/web/WebWindow.h"

#include <SDL.h>
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/core/Game.h"
#include "app/window/Chrome.h"
#include "app/window/Fonts.h"
#include "app/window/FramePacing.h"
#include "app/window/InputRouter.h"
#include "app/window/PictureCache.h"
#include "app/window/Renderer.h"
#include "app/window/Window.h"
#include "core/ContentFile.h"
#include "platform/ads/network_ads.h"
#include "platform/sdl/sdl_pictures.h"
#include "platform/sqlite/sqlite_store.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_opener.h"
#include "platform/web/web_share.h"

extern "C" {
void lifesim_save_committed();
int lifesim_save_attach(const char* folder);
void lifesim_keyboard(int shown);
}

namespace web {

namespace {

using window::Chrome;
using window::View;

// The page's size in CSS pixels: the window follows it, and SDL sizes the
// canvas's pixels to it times the device's pixel ratio.
void PageSize(int& w, int& h) {
  w = EM_ASM_INT({ return window.innerWidth; });
  h = EM_ASM_INT({ return window.innerHeight; });
  if (w <= 0 || h <= 0) {
    w = window::kDefaultWindowWidth;
    h = window::kDefaultWindowHeight;
  }
}

// How many output pixels one window unit covers, taken from the widths alone: a window 400 wide
// with an output 800 wide gives 2.0. A width of zero gives 1.0, which avoids the division.
float PointsToPixels(SDL_Window* window, SDL_Renderer* renderer) {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_GetRendererOutputSize(renderer, &ow, &oh);
  return ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
}

View OutputView(SDL_Renderer* renderer, const Chrome& chrome) {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer, &ow, &oh);
  return chrome.ViewFor(ow, oh);
}

std::string CurrentPanel(app::Game& game) {
  const auto* field = game.bindings().FindField("GameManager.currentPanel");
  if (!field) return {};
  // The field is called to read its value. The type is checked first because get<std::string>
  // throws on any other type; a missing field, or one that is not text, gives an empty name.
  const nlohmann::json value = (*field)();
  return value.is_string() ? value.get<std::string>() : std::string();
}

// parse throws on malformed JSON. This runs while Page is being constructed, so the error ends in
// the catch of StartWebWindow and the game does not start.
platform::ads::StandInConfig AdvertConfig(const core::Content& content) {
  return platform::ads::StandInConfig::FromJson(nlohmann::json::parse(content.settings.adStandIn));
}

// The browser's backends of the game.
struct Browser {
  Browser(const std::string& assets, const core::Content& content)
      : pictures(assets),
        audio(assets, log),
        opener(log, {{"market://details?id=", content.settings.storeDetailsAddress}}),
        shareSheet(opener, log),
        ads(clock, AdvertConfig(content)) {}

  // Members are initialised in the order declared here, whatever the initialiser list says: log
  // and clock must stand before the members built with them, and opener before shareSheet.
  platform::Logger log;
  platform::RealClock clock;
  platform::sdl::SdlPictures pictures;
  platform::web::WebAudio audio;
  platform::web::WebOpener opener;
  platform::web::WebShareSheet shareSheet;
  platform::ads::NetworkSdk ads;
};

// The callbacks hold a reference to b, so the Browser must outlive the Chrome that keeps them;
// ~Page resets chrome_ before browser_.
Chrome::Actions ChromeActions(Browser& b) {
  return {[&b] { b.ads.Close(); },
          [&b](platform::DesktopShareSheet::Choice choice) { b.shareSheet.chooser().Choose(choice); },
          [&b] { b.shareSheet.chooser().Dismiss(); },
          [](const std::string& address) { SDL_SetClipboardText(address.c_str()); },
          [&b] { b.opener.DismissFailure(); }};
}

// Everything the running game stands on, made once and kept for the page's life.
class Page {
 public:
  explicit Page(const WebOptions& options)
      : content_(core::Content::Load(options.contentDir)),
        store_(std::make_unique<platform::SqlitePrefStore>(options.storePath)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("no canvas: ") + SDL_GetError());
    int w = 0, h = 0;
    PageSize(w, h);
    const std::string title = content_.settings.productName.empty() ? "lifesim" : content_.settings.productName;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw std::runtime_error(std::string("no canvas: ") + SDL_GetError());
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) throw std::runtime_error(std::string("cannot draw on the canvas: ") + SDL_GetError());
    browser_ = std::make_unique<Browser>(options.assetsDir, content_);
    cache_ = std::make_unique<window::PictureCache>(
        renderer_, browser_->pictures, [this](const std::string& message) { browser_->log.Warning(message); });
    fonts_ = std::make_unique<window::Fonts>();
    renderer2d_ = std::make_unique<window::Renderer>(renderer_, *fonts_, *cache_, window::KeepShapes::AtSecondUse);
    backends_ = std::make_unique<app::Backends>(app::Backends{*store_,
                                                              browser_->clock,
                                                              browser_->log,
                                                              browser_->audio,
                                                              browser_->pictures,
                                                              browser_->opener,
                                                              browser_->shareSheet,
                                                              browser_->ads,
                                                              {content_.settings.packageId, content_.settings.productName},
                                                              content_,
                                                              content_.settings.logOverlay});
    game_ = std::make_unique<app::Game>(*backends_);
    chrome_ = std::make_unique<Chrome>(ChromeActions(*browser_));
    input_ = std::make_unique<window::WindowInput>(*game_, *chrome_);
    // Each committed event is copied to the browser's storage.
    const std::string folder = options.storePath.substr(0, options.storePath.rfind('/'));
    // The folder is the store path up to its last slash: "/save/lifesim.db" gives "/save". A path
    // with no slash is passed whole. A zero answer is not fatal, and the game goes on.
    if (!lifesim_save_attach(folder.c_str())) {
      browser_->log.Warning("the browser's storage is not available: this life lasts only as long as the page");
    }
    store_->OnCommitted([] { lifesim_save_committed(); });
    // SDL sends SDL_TEXTINPUT events only while text input is started.
    SDL_StartTextInput();
  }

  // Where a visible button bound to `what` ("GameManager.OnClickJobs",
  // "JobsPanelScript.OnClickJob1", or with its argument) or the element of
  // that name lies on the page, in CSS pixels: {"x","y","w","h"}, or null.
  // The window's own overlays (the share chooser, a notice) come first.
  nlohmann::json Where(const std::string& what) const {
    // The chrome's tree is searched first, and within a tree a button whose binding reads as
    // `what` wins over an element named `what`. The first match is kept, since later buttons are
    // skipped once found is set.
    const platform::ui::Element* found = nullptr;
    for (const platform::ui::Tree* ui : {&chrome_->ui(), &game_->ui()}) {
      for (const platform::ui::Element* button : ui->ClickableButtons()) {
        if (!found && button->binding() && button->binding()->Describe() == what) found = button;
      }
      if (!found) found = ui->Find(what);
      if (found) break;
    }
    if (!found) return nullptr;
    const window::PixelRect r = OutputView(renderer_, *chrome_).ToPixels(found->rect());
    // ToPixels gives output pixels while the page works in CSS pixels, so each value is divided by
    // the ratio: with a ratio of 2, a button at pixel 300 is reported at 150.
    const float k = PointsToPixels(window_, renderer_);
    return {{"x", r.x / k}, {"y", r.y / k}, {"w", r.w / k}, {"h", r.h / k}};
  }

  // A field of the game as the driver reads it ("GameManager.currentPanel"), or null.
  nlohmann::json Field(const std::string& name) const {
    const auto* field = game_->bindings().FindField(name);
    return field ? (*field)() : nlohmann::json();
  }

  // The destructor's body runs before the members are destroyed, so without these resets the SDL
  // renderer and window would go first. Users go before what they use: the picture cache before
  // the renderer it was built on, and the renderer before its window.
  ~Page() {
    input_.reset();
    chrome_.reset();
    game_.reset();
    renderer2d_.reset();
    fonts_.reset();
    cache_.reset();
    browser_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
  }

  // One frame: what came since the last, the game's due steps, then a
  // picture when anything may have changed.
  void Frame() {
    bool changed = !drawn_;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      changed = true;
      if (ev.type == SDL_QUIT) continue;
      input_->Handle(ev, OutputView(renderer_, *chrome_), PointsToPixels(window_, renderer_));
    }
    const double now = browser_->clock.Now();
    browser_->ads.RunDue();
    if (game_->loop().RunPosted() > 0) changed = true;
    game_->loop().RunDue(now);
    game_->EndFrame();
    // Read after ads.RunDue and the game's steps, so the chrome and the cover panel below follow
    // what this frame did to the adverts.
    const auto overlay = browser_->ads.overlay();
    chrome_->Update({overlay, browser_->ads.banner(), browser_->shareSheet.chooser().current(),
                     browser_->opener.failure()});
    CoverGame(overlay.kind != platform::ads::NetworkSdk::Overlay::Kind::None);
    input_->Tick();
    lifesim_keyboard(input_->game().focused() != nullptr ? 1 : 0);
    if (!changed) {
      window::Pending p;
      p.endOfFrameSteps = game_->scheduler().pendingEndOfFrame() > 0;
      p.nextDue = game_->scheduler().NextDue();
      p.caretShown = input_->game().focused() != nullptr;
      if (overlay.kind != platform::ads::NetworkSdk::Overlay::Kind::None) p.countdownLeft = overlay.secondsLeft;
      const double until = window::SecondsUntilNextChange(now, p);
      // A change due in less than 0.017 s is drawn now: 0.010 draws, 0.5 waits for a later frame,
      // and a negative answer does not draw.
      changed = until >= 0 && until < 0.017;
    }
    if (changed) Draw(now);
    store_->Idle(now);
  }

 private:
  // Shows the game's advertPanel while an advert covers the screen. coveredByUs_ records that this
  // code showed it, so a panel that was already shown is left alone when the advert ends. Called
  // every frame, it acts only on a change.
  void CoverGame(bool covered) {
    platform::ui::Element* panel = game_->ui().Find("advertPanel");
    if (!panel) return;
    if (covered && !panel->shown()) {
      panel->Show();
      coveredByUs_ = true;
    } else if (!covered && coveredByUs_) {
      panel->Hide();
      coveredByUs_ = false;
    }
  }

  // Two passes into one picture: the game's tree, then the chrome's on the Over layer, each with
  // the pressed element and ring of its own input. SDL_RenderPresent comes once, after both, so no
  // half-made picture is shown.
  void Draw(double now) {
    const View view = OutputView(renderer_, *chrome_);
    window::FrameState state;
    state.currentPanel = CurrentPanel(*game_);
    state.pressed = input_->game().pressed();
    state.focused = input_->game().focused();
    state.ring = input_->game().ring();
    state.caret = window::CaretShown(now);
    renderer2d_->Draw(game_->ui(), view, state);
    window::FrameState chromeState;
    chromeState.pressed = input_->chrome().pressed();
    chromeState.ring = input_->chrome().ring();
    renderer2d_->Draw(chrome_->ui(), view, chromeState, window::Renderer::Layer::Over);
    SDL_RenderPresent(renderer_);
    if (!drawn_) {
      drawn_ = true;
      EM_ASM({ if (Module.lifesimFirstFrame) Module.lifesimFirstFrame(); });
    }
  }

  core::Content content_;
  std::unique_ptr<platform::SqlitePrefStore> store_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Browser> browser_;
  std::unique_ptr<window::PictureCache> cache_;
  std::unique_ptr<window::Fonts> fonts_;
  std::unique_ptr<window::Renderer> renderer2d_;
  std::unique_ptr<app::Backends> backends_;
  std::unique_ptr<app::Game> game_;
  std::unique_ptr<Chrome> chrome_;
  std::unique_ptr<window::WindowInput> input_;
  bool coveredByUs_ = false;
  bool drawn_ = false;
};

void FrameOf(void* page) { static_cast<Page*>(page)->Frame(); }

Page* thePage = nullptr;
// Shared by both exported functions below: a returned pointer holds only until the next call to
// either, so the caller must copy the text first.
std::string answer;

}  // namespace

// What a test of the page asks of the game: read only, as JSON text.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lifesim_where(const char* what) {
  answer = thePage ? thePage->Where(what).dump() : "null";
  return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* lifesim_field(const char* name) {
  answer = thePage ? thePage->Field(name).dump() : "null";
  return answer.c_str();
}

bool StartWebWindow(const WebOptions& options) {
  try {
    // Kept for the page's life: the browser calls it each frame.
    thePage = new Page(options);
    // A rate of 0 lets the browser's animation frames set the pace, and the last 0 makes the call
    // return at once. The page must therefore outlive this function, on the heap.
    emscripten_set_main_loop_arg(FrameOf, thePage, 0, 0);
    return true;
  } catch (const std::exception& e) {
    std::cerr << "lifesim: " << e.what() << "\n";
    EM_ASM({ if (Module.lifesimFailed) Module.lifesimFailed(UTF8ToString($0)); }, e.what());
    return false;
  }
}

}  // namespace web
