#pragma once
// The feedback line: a short line that says what a press changed ("+$5 ·
// −6 health · −6 hunger · day 14"), gone by itself a moment later. It is its
// own element, never the message box, shown in the place each screen's
// layout keeps for it (an element tagged "place.feedback"), where it covers
// no readout, title or control.
#include <string>

#include "core/Data.h"
#include "game/Platform.h"

namespace game {

using platform::ui::Element;

// The values of the life record a press can change and the line reports.
struct Snapshot {
  int cash = 0;
  int bankCash = 0;
  int health = 0;
  int hunger = 0;
  int years = 0;
  int days = 0;
  static Snapshot Of(const core::Data& d);
};

// The words for what changed between two snapshots, in a fixed order:
// cash, bank, health, hunger, then the day (or the new age on a birthday).
// Empty when nothing changed.
std::string DescribeChange(const Snapshot& before, const Snapshot& after);

// A change followed by the name of the list row it was for: "−$10 · Shoes".
std::string WithName(const std::string& change, const Element* row);

class Feedback {
 public:
  // How long the line stays, and when it starts to fade.
  static constexpr double kFadeAfter = 1.0;
  static constexpr double kHideAfter = 1.5;

  explicit Feedback(Platform& platform);

  // Shows the line in the place of the screen of an element (or of the one
  // it was last shown for), with any notes this press has made joined below
  // it. An empty text with no notes shows nothing.
  void Show(const std::string& text, const Element* near);
  // A note of something that happened on its own during a press (the rent
  // ran out); shown at once, and kept with the line the press then shows.
  void Note(const std::string& note);

  Element* feedbackText = nullptr;

 private:
  void Display(const std::string& line, const Element* near);
  void Place(const Element* near);
  Platform& platform_;
  // The line's place as the scene lays it out, for a screen that keeps none.
  const platform::ui::Rect home_;
  // The element the line was last shown for; elements live as long as the scene.
  const Element* anchor_ = nullptr;
  std::string notes_;
  unsigned generation_ = 0;
};

}  // namespace game
