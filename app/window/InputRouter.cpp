#include "app/window/InputRouter.h"

#include <cstdlib>

#include "app/core/Game.h"
#include "app/window/Chrome.h"

namespace window {

using platform::ui::Element;
using platform::ui::Kind;

namespace {

// The right and bottom edges lie outside, so boxes that touch never both claim a point: with x =
// 10 and w = 5, 14.9 is in and 15 is not.
bool Contains(const platform::ui::Rect& r, float x, float y) {
  return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

// How far a stick is pushed (of 32767) before it moves the focus, and how
// far back it must come before the next push counts.
constexpr int kStickPushed = 16000;
constexpr int kStickCentred = 8000;

}  // namespace

Element* InputRouter::TopAt(float x, float y) const {
  // Inputs take typing and not clicks, so they are found here beside the
  // tree's own hit-test: whichever of the two lies in front wins.
  Element* hit = ui_.HitTest(x, y);
  const auto all = ui_.All();
  // The walk starts at the end of All(), taking later elements as lying in front. Meeting the
  // hit-test's element first means no input covers it; with no hit at all, only a visible input
  // under the point can be returned.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    Element* e = *it;
    if (e == hit) return hit;
    if (e->kind() == Kind::Input && e->visible() && Contains(e->rect(), x, y)) return e;
  }
  return hit;
}

// The old press is dropped before anything else, so a press outside the logical area, or on
// something that is neither an input nor a bound button, leaves nothing for PointerUp to click.
void InputRouter::PointerDown(const View& view, float px, float py) {
  pressed_ = nullptr;
  hovered_ = false;
  keys_.PointerUsed();
  const auto point = view.ToLogical(px, py);
  if (!point) return;
  Element* top = TopAt(point->x, point->y);
  if (top && top->kind() == Kind::Input) {
    keys_.focus().Set(top);
    return;
  }
  if (top && top->kind() == Kind::Button && top->binding()) {
    pressed_ = top;
    hovered_ = true;
  }
}

// Sliding off the button clears only hovered_. pressed_ stays, so sliding back lights the button
// again and a release there still clicks.
void InputRouter::PointerMove(const View& view, float px, float py) {
  if (!pressed_) return;
  const auto point = view.ToLogical(px, py);
  hovered_ = point && ui_.HitTest(point->x, point->y) == pressed_;
}

void InputRouter::PointerUp(const View& view, float px, float py) {
  // The press is copied and cleared first, so every early return leaves the router idle, and so
  // does whatever clickAt_ sets off.
  Element* pressed = pressed_;
  pressed_ = nullptr;
  hovered_ = false;
  const auto point = view.ToLogical(px, py);
  if (!pressed || !point) return;
  // The game may have changed since the press (a message, an overlay): the
  // button clicks only if it is still the one in front under the pointer.
  if (ui_.HitTest(point->x, point->y) != pressed) return;
  clickAt_(point->x, point->y);
}

// Lets go of a button that was hidden while held, without waiting for a pointer event; if it shows
// again before the release, it does not click.
void InputRouter::Tick() {
  if (pressed_ && !pressed_->visible()) {
    pressed_ = nullptr;
    hovered_ = false;
  }
}

InputRouter::Focus InputRouter::focus() const {
  const Element* f = keys_.focused();
  return {f && f->kind() == Kind::Input ? f : nullptr, keys_.ringShown() && f && f->kind() == Kind::Button ? f : nullptr};
}

// Nullopt leaves the event to the switch in WindowInput::Handle. That covers unlisted keys and
// also the repeats of Return, Space and Escape, which match no case there and so do nothing.
std::optional<app::Key> KeyOf(const SDL_Event& ev) {
  using app::Key;
  if (ev.type == SDL_KEYDOWN) {
    const bool repeat = ev.key.repeat != 0;
    switch (ev.key.keysym.sym) {
      case SDLK_TAB: return (ev.key.keysym.mod & KMOD_SHIFT) ? Key::ShiftTab : Key::Tab;
      case SDLK_UP: return Key::Up;
      case SDLK_DOWN: return Key::Down;
      case SDLK_LEFT: return Key::Left;
      case SDLK_RIGHT: return Key::Right;
      case SDLK_BACKSPACE: return Key::Backspace;
      // A held key repeats moves and deletions, never a press.
      case SDLK_RETURN: case SDLK_KP_ENTER: return repeat ? std::nullopt : std::optional(Key::Return);
      case SDLK_SPACE: return repeat ? std::nullopt : std::optional(Key::Space);
      case SDLK_ESCAPE: case SDLK_AC_BACK: return repeat ? std::nullopt : std::optional(Key::Escape);
      default: return std::nullopt;
    }
  }
  if (ev.type == SDL_CONTROLLERBUTTONDOWN) {
    switch (ev.cbutton.button) {
      case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
      case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
      case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
      case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadUp;
      case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDown;
      case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadLeft;
      case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadRight;
      default: return std::nullopt;
    }
  }
  return std::nullopt;
}

// The callbacks hold references to the game and the chrome, so both must outlive this object.
WindowInput::WindowInput(app::Game& game, Chrome& chrome)
    : chrome_(chrome),
      chromeKeys_(chrome.ui(), {},
                  [&chrome](const platform::ui::Binding& b) { chrome.Press(b.handler, b.arg.value_or("")); }),
      game_(game.ui(), game.keys(), [&game](float x, float y) { game.ClickAt(x, y); }),
      chromeRouter_(chrome.ui(), chromeKeys_, [&chrome](float x, float y) { chrome.ClickAt(x, y); }) {}

Uint32 DevicesChanged() {
  static const Uint32 type = SDL_RegisterEvents(1);
  return type;
}

void WindowInput::StartControllers(const std::vector<std::string>& folders) {
  if (watch_ || controllers_) return;
  // The watch's thread posts into SDL's event queue: the queue is held from
  // before that thread starts until after it ends, so that turning the
  // controllers on and off never makes or frees the queue under it. Without
  // a queue nothing is watched and the controllers stay on.
  events_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
  const Uint32 type = DevicesChanged();
  watch_ = std::make_unique<DeviceWatch>(events_ ? folders : std::vector<std::string>{}, [type] {
    if (type == static_cast<Uint32>(-1)) return;
    SDL_Event ev{};
    ev.type = type;
    SDL_PushEvent(&ev);
  });
  CheckControllers();
}

void WindowInput::CheckControllers() {
  if (!controllers_) controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!controllers_ || !watch_->watching() || SDL_NumJoysticks() > 0) return;
  for (SDL_GameController* c : open_) SDL_GameControllerClose(c);
  open_.clear();
  stick_.reset();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  controllers_ = false;
}

WindowInput::~WindowInput() {
  watch_.reset();
  for (SDL_GameController* c : open_) SDL_GameControllerClose(c);
  if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (events_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void WindowInput::Down(const View& view, float x, float y) {
  const auto point = view.ToLogical(x, y);
  // A point outside the logical area goes to the game's router, whose PointerDown then just clears
  // its old press.
  active_ = point && chrome_.ui().HitTest(point->x, point->y) ? &chromeRouter_ : &game_;
  active_->PointerDown(view, x, y);
}

void WindowInput::Key(app::Key key) {
  // The chrome's overlays close with Escape or B before anything of the game's.
  if ((key == app::Key::Escape || key == app::Key::PadB) && chrome_.Escape()) return;
  // While something in the chrome has the focus it takes every key, and the game sees none of
  // them.
  if (chromeKeys_.focused()) {
    chromeKeys_.Handle(key);
    return;
  }
  game_.keys().Handle(key);
}

void WindowInput::Handle(const SDL_Event& ev, const View& view, float pointsToPixels) {
  if (const auto key = KeyOf(ev)) return Key(*key);
  if (ev.type == DevicesChanged() && DevicesChanged() != static_cast<Uint32>(-1)) {
    if (watch_) CheckControllers();
    return;
  }
  switch (ev.type) {
    case SDL_KEYDOWN:
      if (ev.key.keysym.sym == SDLK_v && (ev.key.keysym.mod & KMOD_CTRL) && SDL_HasClipboardText()) {
        char* text = SDL_GetClipboardText();
        game_.keys().Type(text ? text : "");
        SDL_free(text);
      }
      break;
    case SDL_TEXTINPUT:
      game_.keys().Type(ev.text.text);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which)) open_.push_back(c);
      break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      // Here `which` is the controller's instance, no longer its device index.
      SDL_GameController* c = SDL_GameControllerFromInstanceID(ev.cdevice.which);
      if (!c) break;
      std::erase(open_, c);
      SDL_GameControllerClose(c);
      stick_.reset();
      // The last one gone, SDL need not look for the next one.
      if (watch_) CheckControllers();
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      if (ev.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && ev.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
      const bool x = ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
      const int v = ev.caxis.value;
      if (std::abs(v) >= kStickPushed) {
        const app::Key way = x ? (v < 0 ? app::Key::PadLeft : app::Key::PadRight)
                               : (v < 0 ? app::Key::PadUp : app::Key::PadDown);
        if (stick_ != way) {
          stick_ = way;
          Key(way);
        }
      } else if (std::abs(v) < kStickCentred && stick_) {
        // Only the axis the stick was pushed along lets go of it.
        const bool alongX = *stick_ == app::Key::PadLeft || *stick_ == app::Key::PadRight;
        if (alongX == x) stick_.reset();
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
      // Touches come as finger events; SDL's mouse copies of them are left out
      // so that a tap clicks once.
      if (ev.type == SDL_MOUSEMOTION ? ev.motion.which == SDL_TOUCH_MOUSEID : ev.button.which == SDL_TOUCH_MOUSEID) {
        break;
      }
      if (ev.type != SDL_MOUSEMOTION && ev.button.button != SDL_BUTTON_LEFT) break;
      const float x = static_cast<float>(ev.type == SDL_MOUSEMOTION ? ev.motion.x : ev.button.x) * pointsToPixels;
      const float y = static_cast<float>(ev.type == SDL_MOUSEMOTION ? ev.motion.y : ev.button.y) * pointsToPixels;
      if (ev.type == SDL_MOUSEBUTTONDOWN) Down(view, x, y);
      if (ev.type == SDL_MOUSEBUTTONUP && active_) active_->PointerUp(view, x, y);
      if (ev.type == SDL_MOUSEMOTION && active_) active_->PointerMove(view, x, y);
      if (ev.type == SDL_MOUSEBUTTONUP) active_ = nullptr;
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const float x = ev.tfinger.x * static_cast<float>(view.pixelWidth());
      const float y = ev.tfinger.y * static_cast<float>(view.pixelHeight());
      if (ev.type == SDL_FINGERDOWN) Down(view, x, y);
      if (ev.type == SDL_FINGERUP && active_) active_->PointerUp(view, x, y);
      if (ev.type == SDL_FINGERMOTION && active_) active_->PointerMove(view, x, y);
      if (ev.type == SDL_FINGERUP) active_ = nullptr;
      break;
    }
    default:
      break;
  }
}

}  // namespace window
