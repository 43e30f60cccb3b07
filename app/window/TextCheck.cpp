#include "app/window/TextCheck.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace window {

namespace {

constexpr const char* kNoBreakSpace = "\xC2\xA0";
constexpr std::string_view kSeparator = " \xC2\xB7 ";  // " · "
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// The feedback line lists short changes ("+$5 · −5 health · day 4"): a line
// of it breaks only after a "·", never before one, and a change of two words
// (a count and what it counts) keeps them on one line. Longer parts (a
// lodging's name) and the notes on the lines below wrap as they come.
std::string FeedbackLines(const std::string& text) {
  std::string out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string paragraph = text.substr(start, end - start);
    if (paragraph.find(kSeparator) != std::string::npos) {
      std::string glued;
      std::size_t at = 0;
      while (at <= paragraph.size()) {
        const std::size_t next = std::min(paragraph.find(kSeparator, at), paragraph.size());
        std::string part = paragraph.substr(at, next - at);
        const std::size_t space = part.find(' ');
        if (space != std::string::npos && part.find(' ', space + 1) == std::string::npos) {
          part.replace(space, 1, kNoBreakSpace);
        }
        glued += part;
        if (next == paragraph.size()) break;
        glued += std::string(kNoBreakSpace) + std::string(kSeparator.substr(1));
        at = next + kSeparator.size();
      }
      paragraph = glued;
    }
    out += paragraph;
    if (end == text.size()) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

// A job's title names the job, then what it pays ("Courier · pays $50"):
// too long for its line, it keeps its last part whole and its first part
// gives way ("Armored Tru… · pays $10000"). Empty when the title has no such
// parts or even its last part does not fit.
std::string KeepingItsLastPart(Fonts& fonts, const std::string& title, int pixelSize, Weight weight, float width) {
  const std::size_t separator = title.rfind(kSeparator);
  if (separator == std::string::npos || separator == 0) return "";
  const std::string tail = std::string(kEllipsis) + title.substr(separator);  // "…" and " · pays $50"
  const int maxWidth = static_cast<int>(std::floor(width));
  std::string head = title.substr(0, separator);
  while (!head.empty()) {
    // One character less, never a piece of one; and no space before the "…".
    std::size_t end = head.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(head[end]) & 0xC0) == 0x80) --end;
    head.erase(end);
    while (!head.empty() && head.back() == ' ') head.pop_back();
    if (!head.empty() && fonts.Measure(pixelSize, weight, head + tail) <= maxWidth) return head + tail;
  }
  return "";
}

}  // namespace

ElementText LayOutElementText(Fonts& fonts, const platform::ui::Element& e, const View& view) {
  ElementText t;
  t.look = TextLookOf(e);
  t.box = view.ToPixels(TextBoxOf(e));
  t.titled = t.look.titled;
  TextFit fit = t.look.fit;
  fit.size = view.Px(fit.size);
  fit.minSize = view.Px(fit.minSize);
  if (RoleOf(e) == Role::Feedback) {
    t.block = LayOutText(fonts, FeedbackLines(e.text()), fit, t.box.w, t.box.h);
    t.fits = t.block.fits;
  } else if (e.kind() == platform::ui::Kind::Input) {
    // A text field keeps one line at its one size and scrolls to its end.
    t.block = FieldLine(fonts, e.text(), static_cast<int>(std::lround(fit.size)), fit.weight, t.box.w);
    t.fits = t.block.fits;
  } else if (t.titled) {
    const std::string& text = e.text();
    t.parts = LayOutTitledText(fonts, text, fit, view.Px(t.look.detailSize), view.Px(t.look.detailMinSize), t.box.w,
                               t.box.h);
    const std::string title = text.substr(0, text.find('\n'));
    const TextBlock& shown = t.parts.title;
    const bool cut = shown.lines.size() == 1 && shown.lines[0].ends_with(kEllipsis) && !title.ends_with(kEllipsis);
    if (fit.tooLong == TooLong::Cut && cut) {
      const std::string shorter = KeepingItsLastPart(fonts, title, shown.pixelSize, shown.weight, t.box.w);
      if (!shorter.empty()) {
        const std::size_t newline = text.find('\n');
        t.parts = LayOutTitledText(fonts, newline == std::string::npos ? shorter : shorter + text.substr(newline), fit,
                                   view.Px(t.look.detailSize), view.Px(t.look.detailMinSize), t.box.w, t.box.h);
      }
    }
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
