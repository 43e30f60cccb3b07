#include "app/window/Theme.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace window {

using platform::ui::Element;
using platform::ui::Kind;
using platform::ui::Rect;

namespace {

// What an element itself paints under its children, if anything.
enum class Paints { Nothing, Dark, Light };

// Every role the theme knows, with what it paints as a panel or label and
// as a button. A button of a role not listed here paints a light card.
struct RoleEntry {
  std::string_view name;
  Role role;
  Paints asPanel;
  Paints asButton;
};
constexpr RoleEntry kRoles[] = {
    {"screen", Role::Screen, Paints::Light, Paints::Light},
    {"subpanel", Role::Subpanel, Paints::Light, Paints::Light},
    {"topbar", Role::Topbar, Paints::Dark, Paints::Dark},
    {"bottombar", Role::Bottombar, Paints::Light, Paints::Light},
    {"info", Role::Info, Paints::Dark, Paints::Dark},
    {"overlay", Role::Overlay, Paints::Dark, Paints::Dark},
    {"advert", Role::Advert, Paints::Dark, Paints::Dark},
    {"banner", Role::Banner, Paints::Dark, Paints::Dark},
    {"feedback", Role::Feedback, Paints::Dark, Paints::Dark},
    {"promo", Role::Promo, Paints::Light, Paints::Light},
    {"dialog", Role::Dialog, Paints::Light, Paints::Light},
    {"list", Role::List, Paints::Nothing, Paints::Light},
    {"button", Role::Button, Paints::Nothing, Paints::Light},
    {"tab", Role::Tab, Paints::Nothing, Paints::Nothing},
    {"portrait", Role::Portrait, Paints::Nothing, Paints::Nothing},
    {"row", Role::Row, Paints::Nothing, Paints::Light},
    {"tutorial", Role::Tutorial, Paints::Nothing, Paints::Light},
    {"log", Role::Log, Paints::Dark, Paints::Dark},
    {"title", Role::Title, Paints::Nothing, Paints::Light},
    {"caption", Role::Caption, Paints::Nothing, Paints::Light},
    {"note", Role::Note, Paints::Nothing, Paints::Light},
    {"money", Role::Money, Paints::Nothing, Paints::Light},
    {"value", Role::Value, Paints::Nothing, Paints::Light},
    {"bar", Role::Bar, Paints::Nothing, Paints::Light},
    {"avatar", Role::Avatar, Paints::Nothing, Paints::Light},
    {"profiles", Role::Profiles, Paints::Nothing, Paints::Light},
    {"input", Role::Input, Paints::Nothing, Paints::Light},
    {"card", Role::Card, Paints::Light, Paints::Light},
    {"summary", Role::Summary, Paints::Nothing, Paints::Light},
};
constexpr RoleEntry kOther{"", Role::Other, Paints::Nothing, Paints::Light};

const RoleEntry& EntryOf(Role role) {
  for (const auto& entry : kRoles) {
    if (entry.role == role) return entry;
  }
  return kOther;
}

}  // namespace

StyleTag ParseStyle(const std::string& style) {
  StyleTag tag;
  std::string_view head = style;
  if (auto colon = head.find(':'); colon != std::string_view::npos) {
    tag.arg = std::string(head.substr(colon + 1));
    head = head.substr(0, colon);
  }
  std::string_view role = head;
  if (auto dot = head.find('.'); dot != std::string_view::npos) {
    role = head.substr(0, dot);
    tag.variant = std::string(head.substr(dot + 1));
  }
  for (const auto& entry : kRoles) {
    if (entry.name == role) tag.role = entry.role;
  }
  return tag;
}

namespace {

Rect Inset(Rect r, float dx, float dy) {
  return {r.x + dx, r.y + dy, std::max(0.0f, r.w - 2 * dx), std::max(0.0f, r.h - 2 * dy)};
}

Paints PaintOf(const Element& e) {
  const StyleTag s = ParseStyle(e.style());
  const RoleEntry& entry = EntryOf(s.role);
  if (e.kind() == Kind::Button) {
    if (s.role == Role::Button && s.variant == "primary") return Paints::Dark;
    return entry.asButton;
  }
  // An input field is a light box whatever its style says, unless that style paints dark.
  if (e.kind() == Kind::Input && entry.asPanel != Paints::Dark) return Paints::Light;
  return entry.asPanel;
}

bool InSubpanel(const Element& e) { return e.parent() && RoleOf(*e.parent()) == Role::Subpanel; }

TextLook Look(float size, Weight weight, Align align, Rgba color, float minSize = 9) {
  TextLook l;
  l.fit.size = size;
  l.fit.minSize = std::min(size, minSize);
  l.fit.weight = weight;
  l.align = align;
  l.color = color;
  return l;
}

}  // namespace

Surface SurfaceOf(const Element& e) {
  std::vector<const Element*> chain;
  for (const Element* p = &e; p; p = p->parent()) chain.push_back(p);
  Surface surface = Surface::Light;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    switch (PaintOf(**it)) {
      case Paints::Dark: surface = Surface::Dark; break;
      case Paints::Light: surface = Surface::Light; break;
      case Paints::Nothing: break;
    }
  }
  return surface;
}

TextLook TextLookOf(const Element& e) {
  const StyleTag s = ParseStyle(e.style());
  const bool dark = SurfaceOf(e) == Surface::Dark;
  const Rgba ink = dark ? palette::kWhite : palette::kInk;
  const Rgba muted = dark ? palette::kMutedOnDark : palette::kMuted;

  if (e.kind() == Kind::Button) {
    if (s.role == Role::Tab) {
      TextLook l = Look(11, Weight::Bold, Align::Center, palette::kTabIdle, 8);
      l.valign = VAlign::Bottom;
      l.regularWhenTooWide = true;
      return l;
    }
    if (s.role == Role::Row && s.variant == "job") {
      // Every job row of a screen keeps the same sizes, large enough to read:
      // a list of needs too long for its line names what fits and how many more.
      TextLook l = Look(kJobTitleSize, Weight::Bold, Align::Left, palette::kInk, kJobTitleSize);
      l.titled = true;
      l.detailSize = l.detailMinSize = kSmallestReadText;
      l.fit.tooLong = TooLong::Cut;
      if (s.arg == "locked") l.detailColor = palette::kLockedDetail;
      return l;
    }
    if (s.role == Role::Row) {
      TextLook l = Look(15, Weight::Bold, Align::Left, palette::kInk, 8);
      l.titled = true;
      l.detailSize = 12;
      // A locked job's detail names what is missing, in a warm brown that
      // reads as "not yet", not as an error.
      if (s.arg == "locked") l.detailColor = palette::kLockedDetail;
      return l;
    }
    if (s.role == Role::Tutorial) {
      TextLook l = Look(17, Weight::Regular, Align::Center, palette::kInk, 9);
      l.fit.lineSpacing = 1.1f;
      return l;
    }
    if (s.role == Role::Log) return Look(11, Weight::Bold, Align::Center, palette::kWhite, 7);
    if (s.variant == "primary") return Look(17, Weight::Bold, Align::Center, palette::kWhite);
    if (s.variant == "big") return Look(18, Weight::Bold, Align::Left, palette::kInk);
    if (s.variant == "small") return Look(12, Weight::Bold, Align::Center, palette::kAccent, 7);
    if (s.variant == "back") return Look(15, Weight::Bold, Align::Left, palette::kAccent);
    return Look(15, Weight::Bold, Align::Center, palette::kAccent);
  }
  if (e.kind() == Kind::Input) return Look(16, Weight::Regular, Align::Left, palette::kInk);

  if (s.role == Role::Title) {
    if (s.variant == "big") return Look(34, Weight::Bold, Align::Center, ink, 14);
    return Look(22, Weight::Bold, Align::Center, InSubpanel(e) ? palette::kWhite : ink, 12);
  }
  if (s.role == Role::Caption) {
    // An address has no spaces to wrap at: it is cut where a line ends
    // rather than made too small to read.
    TextLook l = Look(13, Weight::Regular, Align::Left, muted, s.variant == "address" ? 13 : 9);
    l.breaksWords = s.variant == "address";
    return l;
  }
  if (s.role == Role::Note) {
    // A notice in a note's place is read first: bold, and a little larger.
    if (s.variant == "notice") return Look(16, Weight::Bold, Align::Center, ink, 10);
    TextLook l = Look(14, Weight::Regular, Align::Center, ink, 9);
    l.fit.lineSpacing = 1.1f;
    return l;
  }
  if (s.role == Role::Money) return Look(16, Weight::Bold, Align::Left, dark ? palette::kWhite : palette::kMoney);
  if (s.role == Role::Value) {
    if (s.variant == "big") {
      TextLook l = Look(19, Weight::Regular, Align::Center, ink, 10);
      l.fit.lineSpacing = 1.1f;
      return l;
    }
    // The character's name, and the summary's values, each keep one type
    // size whatever their length: what does not fit is cut with "…".
    if (s.variant == "name" || s.variant == "line") {
      const float size = s.variant == "name" ? 22 : 15;
      TextLook l = Look(size, Weight::Bold, Align::Left, ink, size);
      l.fit.tooLong = TooLong::Cut;
      return l;
    }
    return Look(15, Weight::Bold, Align::Left, ink);
  }
  if (s.role == Role::Feedback) return Look(13, Weight::Bold, Align::Center, palette::kWhite, 9);
  if (s.role == Role::Summary) {
    TextLook l = Look(13, Weight::Regular, Align::Center, ink, 8);
    l.fit.lineSpacing = 1.05f;
    return l;
  }
  if (s.role == Role::Row) {
    if (s.variant == "current") return Look(11, Weight::Bold, Align::Right, palette::kAccent, 8);
    if (s.variant == "price") return Look(14, Weight::Bold, Align::Right, palette::kMoney, 8);
    // A name too long for its row (a long character name in the life story)
    // is cut with an ellipsis rather than made too small to read.
    TextLook l = Look(15, Weight::Regular, Align::Left, palette::kInk, kSmallestReadText);
    l.fit.tooLong = TooLong::Cut;
    return l;
  }
  if (s.role == Role::Info) {
    TextLook l = Look(18, Weight::Regular, Align::Center, palette::kWhite, 9);
    l.fit.lineSpacing = 1.1f;
    return l;
  }
  if (s.role == Role::Banner) return Look(13, Weight::Bold, Align::Center, palette::kWhite, 8);
  if (s.role == Role::Log) {
    TextLook l = Look(10, Weight::Regular, Align::Left, palette::kWhite, 6);
    l.valign = VAlign::Top;
    return l;
  }
  return Look(14, Weight::Regular, Align::Left, ink);
}

Rect TutorialCardOf(const Element& page) {
  const Rect r = page.rect();
  const float w = std::min(r.w - 40, 320.0f), h = std::min(r.h - 80, 360.0f);
  return {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
}

Rect TabIconOf(const Element& tab) {
  const Rect r = tab.rect();
  const float side = std::min(26.0f, std::max(0.0f, r.h - 30));
  return {r.x + (r.w - side) / 2, r.y + 8, side, side};
}

Rect TextBoxOf(const Element& e) {
  const StyleTag s = ParseStyle(e.style());
  const Rect r = e.rect();
  if (e.kind() == Kind::Input) return Inset(r, 12, 2);
  if (e.kind() != Kind::Button) {
    if (s.role == Role::Info) return Inset(r, 6, 6);
    if (s.role == Role::Feedback) return Inset(r, 12, 1);
    if (s.role == Role::Log) return Inset(r, 6, 4);
    return Inset(r, 1, 0);
  }
  if (s.role == Role::Tab) {
    const Rect icon = TabIconOf(e);
    const float top = icon.y + icon.h + 2;
    return {r.x + 2, top, std::max(0.0f, r.w - 4), std::max(0.0f, r.y + r.h - 6 - top)};
  }
  if (s.role == Role::Tutorial) {
    const Rect card = TutorialCardOf(e);
    return {card.x + 20, card.y + 20, std::max(0.0f, card.w - 40), std::max(0.0f, card.h - 64)};
  }
  if (s.role == Role::Row) {
    // Text keeps clear of a picture shown at the row's right (a job's lock).
    // A job row's two lines need all its height.
    Rect box = Inset(r, 14, s.variant == "job" ? 1 : 3);
    for (const auto& child : e.children()) {
      const Rect c = child->rect();
      if (child->shown() && child->kind() == Kind::Image && c.x > r.x + r.w / 2) {
        box.w = std::max(0.0f, std::min(box.w, c.x - 6 - box.x));
      }
    }
    return box;
  }
  if (s.role == Role::Log) return Inset(r, 3, 2);
  if (s.variant == "big") return {r.x + 20, r.y + 4, std::max(0.0f, r.w - 60), std::max(0.0f, r.h - 8)};
  if (s.variant == "back") return {r.x + 30, r.y + 2, std::max(0.0f, r.w - 40), std::max(0.0f, r.h - 4)};
  // Text keeps clear of a picture the button holds at its left (the sound button's icon).
  float left = r.x + 10;
  for (const auto& child : e.children()) {
    const Rect c = child->rect();
    if (child->kind() == Kind::Image && c.x < r.x + r.w / 2) left = std::max(left, c.x + c.w + 6);
  }
  const float right = r.x + r.w - (left > r.x + 10 ? left - r.x : 10);
  return {left, r.y + 3, std::max(0.0f, right - left), std::max(0.0f, r.h - 6)};
}

}  // namespace window
