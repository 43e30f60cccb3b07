#include "game/Feedback.h"

#include <algorithm>

namespace game {

namespace {

// U+2212 MINUS SIGN and U+00B7 MIDDLE DOT: the line reads like a receipt.
constexpr const char* kMinus = "\xE2\x88\x92";
constexpr const char* kSeparator = " \xC2\xB7 ";
constexpr float kLineHeight = 22;
constexpr float kGap = 4;

std::string Signed(long long delta) { return (delta < 0 ? kMinus : "+") + std::to_string(delta < 0 ? -delta : delta); }

std::string Money(long long delta) {
  return (delta < 0 ? std::string(kMinus) : std::string("+")) + "$" + std::to_string(delta < 0 ? -delta : delta);
}

long long Delta(int before, int after) { return static_cast<long long>(after) - before; }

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

Feedback::Feedback(Platform& platform) : feedbackText(&platform.ui.Get("feedbackText")), platform_(platform) {}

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
    notes_.clear();
  });
}

// Just above the element pressed (below it at the top of the screen), and
// never over the message box.
void Feedback::Place(const Element* near, int lines) {
  platform::ui::Rect r = feedbackText->rect();
  r.h = kLineHeight * static_cast<float>(lines);
  if (near) {
    const platform::ui::Rect n = near->rect();
    r.y = n.y - r.h - kGap;
    if (r.y < kGap) r.y = n.y + n.h + kGap;
  }
  if (const Element* info = platform_.ui.Find("infoPanel")) {
    const platform::ui::Rect box = info->rect();
    if (r.y + r.h > box.y && r.y < box.y + box.h) {
      const float above = box.y - r.h - kGap, below = box.y + box.h + kGap;
      r.y = (r.y + r.h / 2 < box.y + box.h / 2) ? above : below;
    }
  }
  feedbackText->SetRect(r);
}

}  // namespace game
