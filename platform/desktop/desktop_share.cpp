/*
 * Holds shares in a queue until the player picks what to do with the oldest one. Share adds to the
 * back and tells the window; Choose and Dismiss each take one from the front. Copying goes through
 * the window's callback, and e-mail becomes a mailto: address given to the opener.
 */
#include "platform/desktop/desktop_share.h"

#include "platform/words.h"

#include "platform/address.h"

namespace platform {

namespace {

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// Every byte but the unreserved ones becomes %XX, line breaks as CR LF, as
// mail expects them.
std::string Encode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // A lone line feed gains its carriage return here. In an existing CR LF each byte is encoded
    // on its own below, so the pair is not doubled.
    if (c == '\n' && (i == 0 || text[i - 1] != '\r')) {
      out += "%0D%0A";
    } else if (Unreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High half first: a space, 0x20, becomes %20. The unsigned type keeps bytes above 0x7F from
      // giving a negative index.
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

}  // namespace

DesktopShareSheet::DesktopShareSheet(Opener& opener, Logger& log) : opener_(opener), log_(log) {}

const std::vector<DesktopShareSheet::Option>& DesktopShareSheet::Options() {
  static const std::vector<Option> options{{Choice::CopyText, N_("Copy to clipboard")},
                                           {Choice::SendEmail, N_("Send by e-mail")}};
  return options;
}

void DesktopShareSheet::Share(const platform::Share& share) {
  // Queued before the callback, so the window already finds it through current().
  pending_.push_back(share);
  if (offered_) offered_();
}

void DesktopShareSheet::Choose(Choice choice) {
  if (pending_.empty()) return;
  // Taken off the queue before acting, so the chooser closes even when copying fails; the failure
  // is only logged.
  const platform::Share share = std::move(pending_.front());
  pending_.pop_front();
  switch (choice) {
    case Choice::CopyText:
      if (!copy_) {
        log_.Warning("cannot copy the shared text: this desktop has no clipboard");
      } else if (!copy_(share.text)) {
        log_.Warning("cannot copy the shared text: the clipboard refused it");
      }
      break;
    case Choice::SendEmail:
      OpenAddress(opener_, log_, MailtoAddress(share.subject, share.text), "e-mail address");
      break;
  }
}

void DesktopShareSheet::Dismiss() {
  if (!pending_.empty()) pending_.pop_front();
}

std::string DesktopShareSheet::MailtoAddress(const std::string& subject, const std::string& text) {
  return "mailto:?subject=" + Encode(subject) + "&body=" + Encode(text);
}

}  // namespace platform
