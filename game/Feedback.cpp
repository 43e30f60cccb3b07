#include "game/Feedback.h"

#include "platform/words.h"

namespace game {

namespace {

// U+2212 MINUS SIGN and U+00B7 MIDDLE DOT: the line reads like a receipt.
constexpr const char* kMinus = "\xE2\x88\x92";
constexpr const char* kSeparator = " \xC2\xB7 ";

using platform::words::Format;
using platform::words::Tr;

// The size of a change with its sign in front.
std::string Signed(long long delta) {
  return (delta < 0 ? kMinus : "+") + platform::words::Number(delta < 0 ? -delta : delta);
}

std::string Money(long long delta) {
  return (delta < 0 ? std::string(kMinus) : std::string("+")) + platform::words::Money(delta < 0 ? -delta : delta);
}

long long Delta(int before, int after) { return static_cast<long long>(after) - before; }

// The place a screen keeps for the line: an element the layout reserves and
// tags with this style, clear of the screen's readouts, titles and controls.
constexpr const char* kPlaceTag = "place.feedback";

const Element* PlaceIn(const Element& e) {
  if (e.style() == kPlaceTag) return &e;
  for (const auto& child : e.children()) {
    if (const Element* found = PlaceIn(*child)) return found;
  }
  return nullptr;
}

// The screen an element is on: its ancestor just below the root.
const Element* ScreenOf(const Element& e) {
  const Element* screen = &e;
  while (screen->parent() && screen->parent()->parent()) screen = screen->parent();
  return screen;
}

}  // namespace

Snapshot Snapshot::Of(const core::Data& d) {
  return {d.cash, d.bankCash, d.health, d.hunger, d.player.years, d.player.days};
}

std::string DescribeChange(const Snapshot& before, const Snapshot& after) {
  std::string line;
  auto add = [&line](const std::string& part) { line += (line.empty() ? "" : kSeparator) + part; };
  if (const auto d = Delta(before.cash, after.cash)) add(Money(d));
  // TRANSLATORS: parts of the line that sums up a press, such as "+$6 · -4 health · day 2".
  if (const auto d = Delta(before.bankCash, after.bankCash)) add(Format(Tr("%1$s bank"), {Money(d)}));
  if (const auto d = Delta(before.health, after.health)) add(Format(Tr("%1$s health"), {Signed(d)}));
  if (const auto d = Delta(before.hunger, after.hunger)) add(Format(Tr("%1$s hunger"), {Signed(d)}));
  if (after.years != before.years) {
    add(Format(Tr("age %1$s"), {platform::words::Number(after.years)}));
  } else if (after.days != before.days) {
    add(Format(Tr("day %1$s"), {platform::words::Number(after.days)}));
  }
  return line;
}

std::string WithName(const std::string& change, const Element* row) {
  const Element* label = row ? row->child(0) : nullptr;
  if (!label || label->text().empty()) return change;
  return change.empty() ? label->text() : change + kSeparator + label->text();
}

Feedback::Feedback(Platform& platform)
    : feedbackText(&platform.ui.Get("feedbackText")), platform_(platform), home_(feedbackText->rect()) {}

void Feedback::Note(const std::string& note) {
  notes_ += (notes_.empty() ? "" : "\n") + note;
  Display(notes_, nullptr);
}

void Feedback::Show(const std::string& text, const Element* near) {
  std::string line = text;
  if (!notes_.empty()) line += (line.empty() ? "" : "\n") + notes_;
  notes_.clear();
  if (!line.empty()) Display(line, near);
}

void Feedback::Display(const std::string& line, const Element* near) {
  feedbackText->SetText(line);
  Place(near);
  feedbackText->SetStyle("feedback");
  feedbackText->Show();
  // A newer line takes over: the steps of an older one leave it alone.
  const unsigned mine = ++generation_;
  platform_.scheduler.After(kFadeAfter, [this, mine] {
    if (mine == generation_) feedbackText->SetStyle("feedback:fading");
  });
  platform_.scheduler.After(kHideAfter, [this, mine] {
    if (mine != generation_) return;
    feedbackText->Hide();
    notes_.clear();
  });
}

// In the place the pressed element's screen keeps for it, or that of the
// screen shown now (a note with no press), or above the bottom bar.
void Feedback::Place(const Element* near) {
  if (near) anchor_ = near;
  const Element* place = nullptr;
  if (anchor_ && anchor_->visible()) place = PlaceIn(*ScreenOf(*anchor_));
  for (const auto& screen : platform_.ui.root().children()) {
    if (place) break;
    if (screen->visible()) place = PlaceIn(*screen);
  }
  feedbackText->SetRect(place ? place->rect() : home_);
}

}  // namespace game
