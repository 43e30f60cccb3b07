#pragma once
// An element's text laid out exactly as the renderer draws it, and the check
// that every text of a scene fits its box.
#include <string>
#include <vector>

#include "app/window/Fonts.h"
#include "app/window/TextLayout.h"
#include "app/window/Theme.h"
#include "app/window/View.h"
#include "platform/ui.h"

namespace window {

struct ElementText {
  TextLook look;
  PixelRect box;      // where the text goes, in output pixels
  bool titled = false;
  TextBlock block;    // when not titled
  TitledBlock parts;  // when titled
  bool fits = false;
  int height() const { return titled ? parts.height : block.height; }
};

// Lays out the element's text for an output of the view's size.
ElementText LayOutElementText(Fonts& fonts, const platform::ui::Element& e, const View& view);

struct TextOverflow {
  std::string element;
  std::string text;
  std::string problem;  // "does not fit", "breaks a word"
};

// Every element, shown or not, whose current text does not fit its box at
// the view's size even at the smallest font size, or fits only with a word
// broken in two where its look does not allow it. The log overlay's free
// diagnostic text is left out: it scrolls off by design.
std::vector<TextOverflow> FindTextOverflows(const platform::ui::Tree& ui, Fonts& fonts, const View& view);

}  // namespace window
