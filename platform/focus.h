#pragma once
// The keyboard and controller focus over an element tree. Focus rests only
// where a player could act now: on the buttons the tree's ClickableButtons
// answers (so hidden screens, overlays and covered buttons are respected),
// and on the inputs that are visible and that nothing covers. The driver and
// the window share this one model, so `focus` answers what the ring shows.
#include <functional>
#include <map>
#include <vector>

#include "platform/ui.h"

namespace platform::ui {

enum class Direction { Up, Down, Left, Right };

// Every place focus may rest now, in reading order (top to bottom, then left
// to right): the clickable buttons and the uncovered visible inputs.
std::vector<Element*> FocusStops(const Tree& ui);

// The stop nearest to `from` in a direction, or nullptr when none lies that
// way. A stop lies that way when it reaches further that way than from does
// and starts past from's own start (so a wide button beside a small one does
// not count as lying above it by its centre alone). The nearest is the one
// with the smallest gap along the direction, a gap across it counting double,
// so that a button straight ahead wins over a closer one off to the side.
Element* Nearest(const Element& from, const std::vector<Element*>& stops, Direction direction);

class Focus {
 public:
  struct Rules {
    // Top-level panels whose buttons belong to whatever screen is in front
    // (the bars, a diagnostic overlay): they never make a layer of their own.
    std::vector<std::string> sharedPanels;
    // Where focus starts in a layer (a top-level panel) that comes to the
    // front, given its stops in reading order; nullptr to leave it to memory
    // or to the first of them.
    std::function<Element*(const Element& layer, const std::vector<Element*>& stops)> first;
  };

  explicit Focus(const Tree& ui, Rules rules = {});

  // The focused stop, brought up to date with the tree first: when another
  // layer has come to the front, focus goes to where the rules choose, else
  // to where it last was in that layer, else to the layer's first stop; when
  // the focused stop can no longer be reached in the same layer, to the
  // rules' choice or the layer's first stop. nullptr when there is nowhere
  // to rest.
  Element* Current();
  // Tab and Shift+Tab: the next or previous stop in reading order, wrapping.
  void Next();
  void Previous();
  // An arrow key: the nearest stop that way; focus stays when there is none.
  void Move(Direction direction);
  // Where the rules would start focus in the front layer now, or nullptr.
  Element* Choice();
  // Forgets where focus was in the layer of an element (a sub-panel closed by
  // its back button starts afresh when it opens again).
  void Forget(const Element& e) { last_.erase(TopLevel(e)); }
  // Puts focus on a stop (a key press chose it), bringing focus up to date
  // with the tree first; ignored for an element that is no stop now.
  void Set(Element* stop);
  // A button is about to be clicked: it takes the focus, as Set would, but
  // without bringing the focus up to date with the whole tree first, so that
  // a click costs no walk over every element. Focus then rests in the
  // button's own layer (a clicked button lies in the layer in front, or in a
  // shared panel, which leaves the layer as it was), and the next Current
  // repairs it against whatever the click changed. Ignored for a button that
  // cannot be clicked by its middle, which is no stop.
  void Clicked(Element& button);

 private:
  // The top-level panel of an element: its ancestor just below the root.
  const Element* TopLevel(const Element& e) const;
  bool Shared(const Element& layer) const;
  // The frontmost top-level panel holding a stop, not counting shared panels.
  const Element* FrontLayer(const std::vector<Element*>& stops) const;
  void Place(Element* stop);
  std::vector<Element*> StopsIn(const Element* layer, const std::vector<Element*>& stops) const;
  // The rules' choice in a layer, when they make one.
  Element* Chosen(const Element* layer, const std::vector<Element*>& stops) const;
  // The rules' choice, else the layer's first stop.
  Element* FirstIn(const Element* layer, const std::vector<Element*>& stops) const;

  const Tree& ui_;
  Rules rules_;
  Element* current_ = nullptr;
  const Element* layer_ = nullptr;
  // Where focus last rested in each layer, to come back to.
  std::map<const Element*, Element*> last_;
};

}  // namespace platform::ui
