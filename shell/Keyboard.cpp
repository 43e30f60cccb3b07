/*
 * Types into whichever input `Open` was given, one key press at a time. A press reads the input's
 * current text, edits it and writes the result back to both the input and the panel's own label,
 * so no separate buffer is kept. `Open` must come first, and `OnClickDone` ends the typing.
 */
#include "shell/Keyboard.h"

#include <cctype>

#include "core/Name.h"

namespace shell {

using platform::ui::Element;

const std::vector<std::string>& Keyboard::Keys() {
  static const std::vector<std::string> keys = {
      "1", "2", "3", "4", "5", "6", "7", "8", "9", "0",   //
      "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P",   //
      "A", "S", "D", "F", "G", "H", "J", "K", "L", "'",   //
      "Z", "X", "C", "V", "B", "N", "M", "-", ".",        //
      kSpace, kDelete,
  };
  return keys;
}

Keyboard::Keyboard(game::Platform& platform)
    : panel_(&platform.ui.Get("keyboardPanel")), text_(&platform.ui.Get("keyboardText")) {}

void Keyboard::Open(Element& input) {
  target_ = &input;
  text_->SetText(input.text());
  panel_->Show();
}

void Keyboard::OnClickKey(int key) {
  const auto& keys = Keys();
  // With no input open, or a key number outside the list, the press changes nothing.
  if (!target_ || key < 0 || static_cast<std::size_t>(key) >= keys.size()) return;
  std::string text = target_->text();
  const std::string& label = keys[static_cast<std::size_t>(key)];
  if (label == kDelete) {
    // One whole character goes, however many bytes it takes.
    std::size_t end = text.empty() ? 0 : text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
    text.erase(end);
  } else if (label == kSpace) {
    text += ' ';
  } else {
    const bool wordStart = text.empty() || text.back() == ' ' || text.back() == '-';
    // M, A, R, Y gives "Mary"; after a space or hyphen the next letter is a capital again. Digits
    // and marks have no small form.
    text += wordStart ? label : std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(label[0]))));
  }
  text = core::CutToCharacters(text);
  target_->SetText(text);
  text_->SetText(text);
}

void Keyboard::OnClickDone() {
  panel_->Hide();
  // Forgetting the input makes later presses do nothing until the next `Open`.
  target_ = nullptr;
}

void Keyboard::Bind(platform::Bindings& b) {
  b.AddInt("Keyboard.OnClickKey", [this](int key) { OnClickKey(key); });
  b.Add("Keyboard.OnClickDone", [this] { OnClickDone(); });
}

}  // namespace shell
