#include "app/window/Session.h"

#include <algorithm>
#include <string>

#include "app/window/FramePacing.h"
#include "app/window/View.h"

namespace window {

namespace {

// The shortest time between two frames: 60 a second.
constexpr Uint32 kFrameMs = 16;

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

// What may change the screen by itself now: the game's timed steps, and the
// advert network's own where the window's loop runs its timers.
Pending PendingChanges(app::Game& game, bool typing, const platform::ads::NetworkSdk& ads) {
  Pending p;
  p.endOfFrameSteps = game.scheduler().pendingEndOfFrame() > 0;
  p.nextDue = game.scheduler().NextDue();
  const double adsDue = ads.NextDue();
  if (adsDue >= 0 && (p.nextDue < 0 || adsDue < p.nextDue)) p.nextDue = adsDue;
  p.caretShown = typing;
  const auto overlay = ads.overlay();
  if (overlay.kind != platform::ads::NetworkSdk::Overlay::Kind::None) p.countdownLeft = overlay.secondsLeft;
  return p;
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

}  // namespace

Session::Session(SdlSession& sdl, Desktop& desktop, platform::SqlitePrefStore& store, app::Game& game,
                 Renderer& renderer)
    : sdl_(sdl),
      d_(desktop),
      store_(store),
      game_(game),
      renderer_(renderer),
      chrome_(ChromeActions(desktop), game.content().tips),
      input_(game, chrome_) {
  WakeOnPostedEvents(game_);
  SDL_StartTextInput();
}

Session::~Session() {
  game_.loop().OnPost(nullptr);
  SDL_StopTextInput();
}

bool Session::Step(WindowSession::Wait wait) {
  if (!running_) return false;
  bool changed = !drawn_;
  // The first frame is drawn at once; after that the desktop's loop sleeps
  // until an event comes or something on the screen is due to change.
  if (drawn_ && wait == WindowSession::Wait::UntilChange) WaitForChange();
  if (drawn_ && wait == WindowSession::Wait::No) {
    if (!startedUp_) StartUp();
    // The browser calls again at its next frame: the store makes the last
    // commits durable when nothing waits, as the desktop does before it sleeps.
    if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) store_.Idle(d_.clock.Now());
    changed = ChangeDue();
  }
  if (HandleWaitingEvents()) changed = true;
  if (!running_) return false;
  if (wait == WindowSession::Wait::No && !changed) return true;
  lastFrame_ = SDL_GetTicks();
  StepGame();
  Draw();
  if (!drawn_) {
    drawn_ = true;
    storeChecker_ = std::make_unique<Helper>();
    storeChecked_ = storeChecker_->Run([this] { store_.FinishCheck(); });
  }
  return true;
}

// The window's icon, the sound device and the controllers, once the first
// frame is drawn: none is needed before the player sees the game.
void Session::StartUp() {
  AwaitStoreCheck();
  startedUp_ = true;
  d_.ShowIcon(sdl_.window);
  d_.StartSound();
  // Controllers already plugged in arrive as events, handled with the next ones.
  input_.StartControllers();
}

void Session::WaitForChange() {
  if (!startedUp_) {
    // The icon and the controllers wait a frame's time after the first
    // frame: on a busy machine the desktop needs the processor then to put
    // the frame on the screen. What came meanwhile is drawn at once.
    const bool handled = PaceFrame();
    if (!running_) {
      AwaitStoreCheck();
      return;
    }
    StartUp();
    if (handled) return;
  }
  // With no event waiting, the store first makes the last commits durable,
  // off the way of a press, and the sleep ends when it has work again.
  // Nothing has happened since the last frame, which found when the screen
  // next changes by itself.
  const double now = d_.clock.Now();
  double until = nextChange_ < 0 ? -1 : std::max(0.0, nextChange_ - now);
  if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
    const double storeWork = store_.Idle(now);
    if (storeWork >= 0 && (until < 0 || storeWork < until)) until = storeWork;
  }
  SDL_Event ev;
  if (SDL_WaitEventTimeout(&ev, WaitTimeoutMs(until))) Handle(ev);
  PaceFrame();
}

void Session::AwaitStoreCheck() {
  if (!storeChecked_.valid()) return;
  try {
    storeChecked_.get();
  } catch (const platform::StoreError& e) {
    throw WindowError(e.what());
  }
  storeChecker_.reset();
}

bool Session::ChangeDue() { return nextChange_ >= 0 && d_.clock.Now() >= nextChange_; }

// Frames come at most 60 times a second: events that arrive sooner are
// gathered into the next one. Whether any came.
bool Session::PaceFrame() {
  bool handled = false;
  for (Uint32 since = SDL_GetTicks() - lastFrame_; running_ && since < kFrameMs; since = SDL_GetTicks() - lastFrame_) {
    SDL_Event ev;
    if (SDL_WaitEventTimeout(&ev, static_cast<int>(kFrameMs - since))) {
      Handle(ev);
      handled = true;
    }
  }
  return handled;
}

bool Session::HandleWaitingEvents() {
  bool handled = false;
  SDL_Event ev;
  while (running_ && SDL_PollEvent(&ev)) {
    Handle(ev);
    handled = true;
  }
  return handled;
}

Uint32 RaiseEvent() {
  static const Uint32 type = SDL_RegisterEvents(1);
  return type;
}

void Session::Handle(const SDL_Event& ev) {
  if (ev.type == SDL_QUIT) {
    running_ = false;
    return;
  }
  if (ev.type == RaiseEvent() && RaiseEvent() != static_cast<Uint32>(-1)) {
    if (SDL_GetWindowFlags(sdl_.window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(sdl_.window);
    SDL_RaiseWindow(sdl_.window);
    return;
  }
  input_.Handle(ev, OutputView(sdl_.renderer, chrome_), PointsToPixels(sdl_.window, sdl_.renderer));
}

// Timed steps, the SDK's events and the end of the frame; then the window's overlays follow the game.
void Session::StepGame() {
  d_.ads.RunDue();
  game_.loop().RunDue(d_.clock.Now());
  game_.loop().RunPosted();
  game_.EndFrame();
  const auto overlay = d_.ads.overlay();
  chrome_.Update({overlay, d_.ads.banner(), d_.shareSheet.current(), d_.opener.failure()});
  CoverGame(game_, overlay.kind != platform::ads::NetworkSdk::Overlay::Kind::None, coveredByUs_);
  input_.Tick();
  // The focus as the frame shows it: looking for it walks the screen's buttons.
  focus_ = input_.game().focus();
  // A phone's keyboard comes up while a text field has the focus.
  d_.ShowKeyboard(focus_.input != nullptr);
}

std::optional<platform::ui::Rect> Session::Where(const std::string& what) const {
  const platform::ui::Element* found = nullptr;
  const platform::ui::Tree* trees[] = {&chrome_.ui(), &game_.ui()};
  for (const platform::ui::Tree* ui : trees) {
    for (const platform::ui::Element* button : ui->ClickableButtons()) {
      if (!found && button->binding() && button->binding()->Describe() == what) found = button;
    }
    if (!found) found = ui->Find(what);
    if (found) break;
  }
  if (!found) return std::nullopt;
  const PixelRect r = OutputView(sdl_.renderer, chrome_).ToPixels(found->rect());
  const float k = PointsToPixels(sdl_.window, sdl_.renderer);
  return platform::ui::Rect{r.x / k, r.y / k, r.w / k, r.h / k};
}

void Session::Draw() {
  const View view = OutputView(sdl_.renderer, chrome_);
  FrameState state;
  state.currentPanel = game_.CurrentPanel();
  state.pressed = input_.game().pressed();
  state.focused = focus_.input;
  state.ring = focus_.ring;
  state.caret = CaretShown(d_.clock.Now());
  renderer_.Draw(game_.ui(), view, state);
  FrameState chromeState;
  chromeState.pressed = input_.chrome().pressed();
  chromeState.ring = input_.chrome().ring();
  renderer_.Draw(chrome_.ui(), view, chromeState, Renderer::Layer::Over);
  // The window is shown with its first frame: only now that it has a
  // renderer and a frame (a window mapped while its renderer is made is
  // unmapped and mapped again, and a click in that moment would be lost),
  // and before the frame is presented, since a frame presented to a window
  // that is not on the screen yet is never seen.
  if (!drawn_) SDL_ShowWindow(sdl_.window);
  SDL_RenderPresent(sdl_.renderer);
  if (!drawn_) renderer_.FirstFramePresented();
  const double now = d_.clock.Now();
  const double until = SecondsUntilNextChange(now, PendingChanges(game_, focus_.input != nullptr, d_.ads));
  nextChange_ = until >= 0 ? now + until : -1;
}

}  // namespace window
