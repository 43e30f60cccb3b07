#include "app/core/Keys.h"

#include <array>
#include <utility>

#include "core/Name.h"

namespace app {

using platform::ui::Binding;
using platform::ui::Direction;
using platform::ui::Element;
using platform::ui::Kind;

namespace {

constexpr std::array<std::pair<std::string_view, Key>, 17> kNames{{
    {"tab", Key::Tab},         {"shift+tab", Key::ShiftTab}, {"up", Key::Up},
    {"down", Key::Down},       {"left", Key::Left},          {"right", Key::Right},
    {"return", Key::Return},   {"space", Key::Space},        {"escape", Key::Escape},
    {"backspace", Key::Backspace}, {"pad:a", Key::PadA},     {"pad:b", Key::PadB},
    {"pad:start", Key::PadStart},  {"pad:up", Key::PadUp},   {"pad:down", Key::PadDown},
    {"pad:left", Key::PadLeft},    {"pad:right", Key::PadRight},
}};

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool SameBinding(const Binding& a, const Binding& b) { return a.handler == b.handler && a.arg == b.arg; }

// Removes the last whole character, however many bytes it takes.
void EraseLast(std::string& text) {
  if (text.empty()) return;
  std::size_t end = text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
  text.erase(end);
}

}  // namespace

std::optional<Key> KeyNamed(std::string_view name) {
  for (const auto& [n, key] : kNames) {
    if (n == name) return key;
  }
  return std::nullopt;
}

std::string KeyNames() {
  std::string out;
  for (const auto& [n, key] : kNames) out += (out.empty() ? "" : ", ") + std::string(n);
  return out;
}

std::string WithoutControls(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x20 || c == 0x7f) continue;
    // U+0080 to U+009F, written as 0xC2 0x80..0x9F.
    if (c == 0xc2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) <= 0x9f &&
        static_cast<unsigned char>(utf8[i + 1]) >= 0x80) {
      ++i;
      continue;
    }
    out += static_cast<char>(c);
  }
  return out;
}

Keys::Keys(platform::ui::Tree& ui, Rules rules, Press press)
    : ui_(ui), rules_(std::move(rules)), press_(std::move(press)), focus_(ui, rules_.focus) {}

bool Keys::Handle(Key key) {
  Element* at = focus_.Current();
  const bool inInput = at && at->kind() == Kind::Input;
  ringShown_ = true;
  spaceUsed_ = key == Key::Space && !inInput;
  switch (key) {
    case Key::Tab: focus_.Next(); return at != nullptr;
    case Key::ShiftTab: focus_.Previous(); return at != nullptr;
    case Key::Up: case Key::PadUp: focus_.Move(Direction::Up); return at != nullptr;
    case Key::Down: case Key::PadDown: focus_.Move(Direction::Down); return at != nullptr;
    // In an input the arrow keys of a keyboard stay with the text; a controller has no other way out.
    case Key::Left: if (inInput) return true; [[fallthrough]];
    case Key::PadLeft: focus_.Move(Direction::Left); return at != nullptr;
    case Key::Right: if (inInput) return true; [[fallthrough]];
    case Key::PadRight: focus_.Move(Direction::Right); return at != nullptr;
    // A space in an input arrives as typed text.
    case Key::Space: return at && (inInput || Activate(*at));
    case Key::PadA:
      if (inInput && rules_.keyboard) {
        rules_.keyboard(*at);
        return true;
      }
      return at && Activate(*at);
    case Key::Return: return at && Activate(*at);
    case Key::Escape: case Key::PadB:
      // The first Escape leaves the input being typed into; the next is back.
      if (inInput) {
        focus_.Next();
        return true;
      }
      return Back();
    case Key::Backspace: {
      if (!inInput) return false;
      std::string text = at->text();
      EraseLast(text);
      at->SetText(std::move(text));
      return true;
    }
    case Key::PadStart:
      if (!rules_.start) return false;
      for (Element* b : ui_.ClickableButtons()) {
        if (SameBinding(*b->binding(), *rules_.start)) {
          press_(*b->binding());
          return true;
        }
      }
      return false;
  }
  return false;
}

bool Keys::Activate(Element& stop) {
  if (stop.kind() == Kind::Input) {
    // An input that submits (the name field presses "Start Life") does so on
    // Return; any other one is left for the next stop.
    if (stop.binding()) {
      press_(*stop.binding());
    } else {
      focus_.Next();
    }
    return true;
  }
  if (!stop.binding()) return false;
  // A press that changes where the screen would start focus (the portrait
  // that completes character creation) takes focus there ("Start Life").
  Element* before = focus_.Choice();
  press_(*stop.binding());
  if (Element* after = focus_.Choice(); after && after != before) focus_.Set(after);
  return true;
}

bool Keys::Back() {
  if (!rules_.isBack) return false;
  const auto all = ui_.All();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    const Element* e = *it;
    if (e->kind() != Kind::Button || !e->binding() || !rules_.isBack(*e->binding())) continue;
    if (!ui_.WhyNotClickable(*e).empty()) continue;
    press_(*e->binding());
    return true;
  }
  return false;
}

void Keys::Clicked(Element& button) {
  if (button.binding() && rules_.isBack && rules_.isBack(*button.binding())) {
    focus_.Forget(button);
  } else if (Element* next = rules_.afterClick ? rules_.afterClick(button) : nullptr) {
    focus_.Set(next);
  } else {
    focus_.Clicked(button);
  }
}

void Keys::Type(std::string_view utf8) {
  if (std::exchange(spaceUsed_, false) && utf8 == " ") return;
  Element* at = focus_.Current();
  if (!at || at->kind() != Kind::Input) return;
  const std::string kept = WithoutControls(utf8);
  if (kept.empty()) return;
  // What is typed or pasted past the length of a name is left out (the
  // game's inputs take a name or an amount).
  const std::string cut = core::CutToCharacters(at->text() + kept);
  if (cut.size() == at->text().size() + kept.size()) {
    at->AppendText(kept);
  } else if (cut != at->text()) {
    at->SetText(cut);
  }
}

Keys::Rules GameKeyRules(const platform::ui::Tree& ui) {
  Keys::Rules rules;
  // The message box comes and goes over every screen: it takes focus only as any
  // other button does, never by appearing.
  rules.focus.sharedPanels = {"topPanel", "bottomPanel", "infoPanel", "logPanel"};
  rules.focus.first = [ui = &ui](const Element& layer, const std::vector<Element*>& stops) -> Element* {
    if (layer.name() != "playerInfoPanel") return nullptr;
    const Element* name = ui->Find("nameText");
    const Element* preview = ui->Find("avatarImageInfo");
    const bool named = name && !name->text().empty();
    const bool portrait = preview && preview->picture();
    // Focus goes to what the form still lacks: a portrait, then a name, then "Start Life".
    for (Element* stop : stops) {
      if (portrait && !named && stop == name) return stop;
      if (stop->kind() != Kind::Button || !stop->binding()) continue;
      const std::string& handler = stop->binding()->handler;
      if (portrait && named && handler == "GameManager.OnClickProceed") return stop;
      if (!portrait && handler == "GameManager.OnClickChooseAvatar") return stop;
    }
    return nullptr;
  };
  rules.afterClick = [ui = &ui](const Element& clicked) -> Element* {
    if (!clicked.binding() || clicked.binding()->handler != "GameManager.OnClickChooseAvatar") return nullptr;
    Element* name = ui->Find("nameText");
    return name && name->text().empty() ? name : nullptr;
  };
  rules.isBack = [](const Binding& b) {
    return EndsWith(b.handler, ".OnClickBack") || b.handler == "SettingsPanelScript.OnClickCloseStore" ||
           b.handler == "Keyboard.OnClickDone";
  };
  rules.start = Binding{"GameManager.OnClickSettings", std::nullopt};
  return rules;
}

}  // namespace app
