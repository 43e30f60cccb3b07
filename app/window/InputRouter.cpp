#include "app/window/InputRouter.h"

namespace window {

using platform::ui::Element;
using platform::ui::Kind;

namespace {
bool Contains(const platform::ui::Rect& r, float x, float y) {
  return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
std::size_t Characters(const std::string& utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xc0) != 0x80;
  return n;
}
}  // namespace

Element* InputRouter::TopAt(float x, float y) const {
  // Inputs take typing and not clicks, so they are found here beside the
  // tree's own hit-test: whichever of the two lies in front wins.
  Element* hit = ui_.HitTest(x, y);
  const auto all = ui_.All();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    Element* e = *it;
    if (e == hit) return hit;
    if (e->kind() == Kind::Input && e->visible() && Contains(e->rect(), x, y)) return e;
  }
  return hit;
}

void InputRouter::PointerDown(const View& view, float px, float py) {
  pressed_ = nullptr;
  hovered_ = false;
  const auto point = view.ToLogical(px, py);
  if (!point) return;
  Element* top = TopAt(point->x, point->y);
  if (top && top->kind() == Kind::Input) {
    focused_ = top;
    return;
  }
  focused_ = nullptr;
  if (top && top->kind() == Kind::Button && top->binding()) {
    pressed_ = top;
    hovered_ = true;
  }
}

void InputRouter::PointerMove(const View& view, float px, float py) {
  if (!pressed_) return;
  const auto point = view.ToLogical(px, py);
  hovered_ = point && ui_.HitTest(point->x, point->y) == pressed_;
}

void InputRouter::PointerUp(const View& view, float px, float py) {
  Element* pressed = pressed_;
  pressed_ = nullptr;
  hovered_ = false;
  const auto point = view.ToLogical(px, py);
  if (!pressed || !point) return;
  // The game may have changed since the press (a message, an overlay): the
  // button clicks only if it is still the one in front under the pointer.
  if (ui_.HitTest(point->x, point->y) != pressed) return;
  actions_.clickAt(point->x, point->y);
}

void InputRouter::Escape() {
  if (focused_) {
    focused_ = nullptr;
    return;
  }
  const auto all = ui_.All();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    const Element* e = *it;
    if (e->kind() != Kind::Button || !e->binding()) continue;
    // The back buttons of the sub-panels, and the coin store's close button, which is its back button.
    const std::string& handler = e->binding()->handler;
    if (!EndsWith(handler, ".OnClickBack") && handler != "SettingsPanelScript.OnClickCloseStore") continue;
    if (!ui_.WhyNotClickable(*e).empty()) continue;
    actions_.press(e->binding()->handler, e->binding()->arg.value_or(""));
    return;
  }
}

void InputRouter::Type(const std::string& utf8) {
  if (!focused_) return;
  std::string text = focused_->text();
  for (unsigned char c : utf8) {
    // Control characters (a pasted line break, a tab) are not part of a name or an amount.
    if (c < 0x20 || c == 0x7f) return;
  }
  if (Characters(text) + Characters(utf8) > kMaxInputLength) return;
  focused_->SetText(text + utf8);
}

void InputRouter::Backspace() {
  if (!focused_) return;
  std::string text = focused_->text();
  if (text.empty()) return;
  // Removes one whole character, however many bytes it takes.
  std::size_t end = text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
  text.erase(end);
  focused_->SetText(text);
}

void InputRouter::Enter() { focused_ = nullptr; }

void InputRouter::Tick() {
  if (focused_ && !focused_->visible()) focused_ = nullptr;
  if (pressed_ && !pressed_->visible()) {
    pressed_ = nullptr;
    hovered_ = false;
  }
}

}  // namespace window
