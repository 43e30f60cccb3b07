#include "platform/focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::ui {

namespace {

bool Contains(const std::vector<Element*>& stops, const Element* e) {
  return std::find(stops.begin(), stops.end(), e) != stops.end();
}

// The gap between two ranges on one axis; 0 when they overlap.
float Gap(float a0, float a1, float b0, float b1) { return std::max({0.0f, b0 - a1, a0 - b1}); }

// A rectangle as seen looking one way: its extent along that way (growing
// that way) and across it.
struct Span {
  float start, end, side0, side1;
};
Span Seen(const Rect& r, Direction direction) {
  switch (direction) {
    case Direction::Up: return {-(r.y + r.h), -r.y, r.x, r.x + r.w};
    case Direction::Down: return {r.y, r.y + r.h, r.x, r.x + r.w};
    case Direction::Left: return {-(r.x + r.w), -r.x, r.y, r.y + r.h};
    case Direction::Right: return {r.x, r.x + r.w, r.y, r.y + r.h};
  }
  return {};
}

}  // namespace

std::vector<Element*> FocusStops(const Tree& ui) {
  std::vector<Element*> stops = ui.ClickableButtons();
  for (Element* e : ui.All()) {
    if (e->kind() != Kind::Input || !e->visible()) continue;
    // Inputs take no clicks, so one is uncovered when nothing that does lies over its middle.
    const Rect r = e->rect();
    if (ui.HitTest(r.x + r.w / 2, r.y + r.h / 2) == nullptr) stops.push_back(e);
  }
  std::stable_sort(stops.begin(), stops.end(), [](const Element* a, const Element* b) {
    if (a->rect().y != b->rect().y) return a->rect().y < b->rect().y;
    return a->rect().x < b->rect().x;
  });
  return stops;
}

Element* Nearest(const Element& from, const std::vector<Element*>& stops, Direction direction) {
  const Span f = Seen(from.rect(), direction);
  const Rect fr = from.rect();
  Element* best = nullptr;
  float bestScore = std::numeric_limits<float>::infinity();
  float bestDistance = bestScore;
  for (Element* e : stops) {
    if (e == &from) continue;
    const Span s = Seen(e->rect(), direction);
    // A stop lies that way when it reaches further that way than from does,
    // and starts past from's own start.
    if (!(s.end > f.end && (s.start > f.start || s.start >= f.end))) continue;
    const float along = std::max(0.0f, s.start - f.end);
    const float across = Gap(f.side0, f.side1, s.side0, s.side1);
    const float score = along + 2 * across;
    // Between equal scores the one whose centre is closest wins.
    const Rect r = e->rect();
    const float distance = std::hypot(r.x + r.w / 2 - (fr.x + fr.w / 2), r.y + r.h / 2 - (fr.y + fr.h / 2));
    if (score < bestScore || (score == bestScore && distance < bestDistance)) {
      best = e;
      bestScore = score;
      bestDistance = distance;
    }
  }
  return best;
}

Focus::Focus(const Tree& ui, Rules rules) : ui_(ui), rules_(std::move(rules)) {}

const Element* Focus::TopLevel(const Element& e) const {
  const Element* at = &e;
  while (at->parent() && at->parent() != &ui_.root()) at = at->parent();
  return at;
}

bool Focus::Shared(const Element& layer) const {
  return std::find(rules_.sharedPanels.begin(), rules_.sharedPanels.end(), layer.name()) != rules_.sharedPanels.end();
}

const Element* Focus::FrontLayer(const std::vector<Element*>& stops) const {
  // Top-level panels are drawn in the order of the root's children: the last one holding a stop is in front.
  const Element* front = nullptr;
  std::size_t frontIndex = 0;
  const auto& panels = ui_.root().children();
  for (const Element* stop : stops) {
    const Element* top = TopLevel(*stop);
    if (Shared(*top)) continue;
    const auto it = std::find_if(panels.begin(), panels.end(), [top](const auto& p) { return p.get() == top; });
    const auto index = static_cast<std::size_t>(it - panels.begin());
    if (!front || index > frontIndex) {
      front = top;
      frontIndex = index;
    }
  }
  return front;
}

std::vector<Element*> Focus::StopsIn(const Element* layer, const std::vector<Element*>& stops) const {
  std::vector<Element*> mine;
  for (Element* stop : stops) {
    if (TopLevel(*stop) == layer) mine.push_back(stop);
  }
  return mine;
}

Element* Focus::Chosen(const Element* layer, const std::vector<Element*>& stops) const {
  if (!layer || !rules_.first) return nullptr;
  const std::vector<Element*> mine = StopsIn(layer, stops);
  Element* chosen = mine.empty() ? nullptr : rules_.first(*layer, mine);
  return chosen && Contains(mine, chosen) ? chosen : nullptr;
}

Element* Focus::FirstIn(const Element* layer, const std::vector<Element*>& stops) const {
  if (!layer) return stops.empty() ? nullptr : stops.front();
  if (Element* chosen = Chosen(layer, stops)) return chosen;
  const std::vector<Element*> mine = StopsIn(layer, stops);
  return mine.empty() ? nullptr : mine.front();
}

void Focus::Place(Element* stop) {
  current_ = stop;
  if (stop && layer_ && TopLevel(*stop) == layer_) last_[layer_] = stop;
}

Element* Focus::Current() {
  const std::vector<Element*> stops = FocusStops(ui_);
  const Element* front = FrontLayer(stops);
  if (front != layer_) {
    layer_ = front;
    auto it = last_.find(front);
    Element* chosen = Chosen(front, stops);
    if (!chosen && it != last_.end() && Contains(stops, it->second)) chosen = it->second;
    Place(chosen ? chosen : FirstIn(front, stops));
  } else if (!current_ || !Contains(stops, current_)) {
    Place(FirstIn(front, stops));
  }
  return current_;
}

void Focus::Next() {
  Element* now = Current();
  const std::vector<Element*> stops = FocusStops(ui_);
  if (stops.empty()) return;
  const auto it = std::find(stops.begin(), stops.end(), now);
  Place(it == stops.end() || it + 1 == stops.end() ? stops.front() : *(it + 1));
}

void Focus::Previous() {
  Element* now = Current();
  const std::vector<Element*> stops = FocusStops(ui_);
  if (stops.empty()) return;
  const auto it = std::find(stops.begin(), stops.end(), now);
  Place(it == stops.end() || it == stops.begin() ? stops.back() : *(it - 1));
}

void Focus::Move(Direction direction) {
  Element* now = Current();
  if (!now) return;
  if (Element* next = Nearest(*now, FocusStops(ui_), direction)) Place(next);
}

Element* Focus::Choice() {
  const std::vector<Element*> stops = FocusStops(ui_);
  return Chosen(FrontLayer(stops), stops);
}

void Focus::Set(Element* stop) {
  Current();
  if (stop && Contains(FocusStops(ui_), stop)) Place(stop);
}

void Focus::Clicked(Element& button) {
  if (!ui_.WhyNotClickable(button).empty()) return;
  current_ = &button;
  // Only the layer in front holds buttons that can be clicked, besides the
  // shared panels: the screens hide one another and every overlay takes the
  // clicks beneath it. So the button's own layer is the one in front.
  const Element* layer = TopLevel(button);
  if (Shared(*layer)) return;
  layer_ = layer;
  last_[layer] = &button;
}

}  // namespace platform::ui
