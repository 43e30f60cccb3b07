#include "game/Feedback.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

using platform::ui::Kind;
using platform::ui::Rect;

namespace {

// U+2212 MINUS SIGN and U+00B7 MIDDLE DOT: the line reads like a receipt.
constexpr const char* kMinus = "\xE2\x88\x92";
constexpr const char* kSeparator = " \xC2\xB7 ";
constexpr float kLineHeight = 22;
constexpr float kGap = 4;
// The least width the line is drawn in: narrower, its text would shrink past reading.
constexpr float kMinWidth = 240;

std::string Signed(long long delta) { return (delta < 0 ? kMinus : "+") + std::to_string(delta < 0 ? -delta : delta); }

std::string Money(long long delta) {
  return (delta < 0 ? std::string(kMinus) : std::string("+")) + "$" + std::to_string(delta < 0 ? -delta : delta);
}

long long Delta(int before, int after) { return static_cast<long long>(after) - before; }

// Where the line may not lie: the readouts it is read together with (the
// labels and bars of the readout groups, named "<group>.<field>" with a group
// such as "officeJobsPanelInfo"), every control but the one pressed, and the
// message box, which is kept clear even while hidden so that a message that
// comes during the line's moment finds its place free.
bool IsReadout(const Element& e) {
  const std::string& name = e.name();
  const auto dot = name.find('.');
  constexpr std::string_view kGroup = "PanelInfo";
  return dot != std::string::npos && dot >= kGroup.size() &&
         std::string_view(name).substr(dot - kGroup.size(), kGroup.size()) == kGroup;
}

// Collects the shown obstacles of e's subtree; a hidden element hides all beneath it.
void Obstacles(const Element& e, const Element* pressed, std::vector<Rect>& out) {
  if (!e.shown() || &e == pressed) return;
  if (e.kind() == Kind::Button || e.kind() == Kind::Input || IsReadout(e)) out.push_back(e.rect());
  for (const auto& child : e.children()) Obstacles(*child, pressed, out);
}

// The widest stretch of [left, right] that no obstacle crosses at the band's height.
std::pair<float, float> WidestFreeSpan(float left, float right, float y, float h, const std::vector<Rect>& obstacles) {
  std::vector<std::pair<float, float>> taken;
  for (const Rect& o : obstacles) {
    if (o.y < y + h && y < o.y + o.h && o.x < right && left < o.x + o.w) taken.emplace_back(o.x - kGap, o.x + o.w + kGap);
  }
  std::sort(taken.begin(), taken.end());
  std::pair<float, float> best{left, left};
  float from = left;
  for (const auto& [a, b] : taken) {
    if (a - from > best.second - best.first) best = {from, a};
    from = std::max(from, b);
  }
  if (right - from > best.second - best.first) best = {from, right};
  return best;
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
  if (const auto d = Delta(before.bankCash, after.bankCash)) add(Money(d) + " bank");
  if (const auto d = Delta(before.health, after.health)) add(Signed(d) + " health");
  if (const auto d = Delta(before.hunger, after.hunger)) add(Signed(d) + " hunger");
  if (after.years != before.years) {
    add("age " + std::to_string(after.years));
  } else if (after.days != before.days) {
    add("day " + std::to_string(after.days));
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
  Place(near, 1 + static_cast<int>(std::count(line.begin(), line.end(), '\n')));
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
    Uncover();
    notes_.clear();
  });
}

// Near the press and clear of every readout and control: just above the
// element pressed when that is free, else just below it, else in the
// screen's title strip, above its readouts, which every sub-panel keeps. In a
// list of rows the neighbours are rows too, so there the line takes the
// title's place for its moment: the title's words step aside rather than
// peek out around the line (its band stays), and come back when it goes.
void Feedback::Place(const Element* near, int lines) {
  if (near) anchor_ = near;
  Uncover();
  Rect r = feedbackText->rect();
  r.h = kLineHeight * static_cast<float>(lines);
  if (!anchor_) {
    feedbackText->SetRect(r);
    return;
  }
  const Element* screen = ScreenOf(*anchor_);
  std::vector<Rect> obstacles;
  Obstacles(platform_.ui.root(), anchor_, obstacles);
  if (const Element* info = platform_.ui.Find("infoPanel")) obstacles.push_back(info->rect());

  const Rect n = anchor_->rect();
  Element* title = platform_.ui.Find(screen->name() + ".title");
  const float inTitle = title ? title->rect().y + (title->rect().h - r.h) / 2 : n.y + n.h + kGap;
  const Rect bounds = screen->rect();
  const float left = home_.x, right = home_.x + home_.w;
  const float tops[] = {n.y - r.h - kGap, n.y + n.h + kGap, inTitle};
  for (const float& y : tops) {
    if (y < bounds.y || y + r.h > bounds.y + bounds.h) continue;
    const auto [from, to] = WidestFreeSpan(left, right, y, r.h, obstacles);
    if (to - from >= kMinWidth) {
      feedbackText->SetRect({from, y, to - from, r.h});
      if (&y == &tops[2]) Cover(title);
      return;
    }
  }
  // Nowhere free (a line of many notes): in the title strip all the same, on the screen.
  feedbackText->SetRect({left, std::max(bounds.y, inTitle), home_.w, r.h});
  Cover(title);
}

void Feedback::Cover(Element* title) {
  if (!title) return;
  coveredText_ = title->text();
  title->SetText("");
  covered_ = title;
}

void Feedback::Uncover() {
  if (covered_) covered_->SetText(coveredText_);
  covered_ = nullptr;
}

}  // namespace game
