#include "app/window/TextCheck.h"

#include <cmath>

namespace window {

ElementText LayOutElementText(Fonts& fonts, const platform::ui::Element& e, const View& view) {
  ElementText t;
  t.look = TextLookOf(e);
  t.box = view.ToPixels(TextBoxOf(e));
  t.titled = t.look.titled;
  TextFit fit = t.look.fit;
  fit.size = view.Px(fit.size);
  fit.minSize = view.Px(fit.minSize);
  if (e.kind() == platform::ui::Kind::Input) {
    // A text field keeps one line at its one size and scrolls to its end.
    t.block = FieldLine(fonts, e.text(), static_cast<int>(std::lround(fit.size)), fit.weight, t.box.w);
    t.fits = t.block.fits;
  } else if (t.titled) {
    t.parts = LayOutTitledText(fonts, e.text(), fit, view.Px(t.look.detailSize),
                               view.Px(t.look.detailMinSize), t.box.w, t.box.h);
    t.fits = t.parts.fits;
  } else {
    t.block = LayOutText(fonts, e.text(), fit, t.box.w, t.box.h);
    if ((!t.block.fits || t.block.brokeWord) && t.look.regularWhenTooWide && fit.weight == Weight::Bold) {
      fit.weight = Weight::Regular;
      TextBlock regular = LayOutText(fonts, e.text(), fit, t.box.w, t.box.h);
      if (regular.fits && !regular.brokeWord) t.block = std::move(regular);
    }
    t.fits = t.block.fits;
  }
  return t;
}

std::vector<TextOverflow> FindTextOverflows(const platform::ui::Tree& ui, Fonts& fonts, const View& view) {
  std::vector<TextOverflow> out;
  for (const platform::ui::Element* e : ui.All()) {
    const bool logText = e->kind() == platform::ui::Kind::Label && RoleOf(*e) == Role::Log;
    if (e->text().empty() || logText) continue;
    const ElementText t = LayOutElementText(fonts, *e, view);
    if (!t.fits) {
      out.push_back({e->name(), e->text(), "does not fit"});
      continue;
    }
    // A text cut with an ellipsis ends where it may; any other shows every
    // word whole unless it is one without spaces (an address).
    const bool broke = t.titled ? t.parts.title.brokeWord || t.parts.detail.brokeWord : t.block.brokeWord;
    if (broke && t.look.fit.tooLong != TooLong::Cut && !t.look.breaksWords) {
      out.push_back({e->name(), e->text(), "breaks a word"});
    }
  }
  return out;
}

}  // namespace window
