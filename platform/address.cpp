#include "platform/address.h"

namespace platform {

namespace {

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string WhyNotAnAddress(const std::string& address) {
  if (address.empty()) return "it is empty";
  // A scheme starts with a letter, so an address can never pass for a
  // command-line option of the program that opens it.
  std::size_t colon = 0;
  if (IsAlpha(address[0])) {
    colon = 1;
    while (colon < address.size() &&
           (IsAlpha(address[colon]) || IsDigit(address[colon]) || address[colon] == '+' || address[colon] == '-' ||
            address[colon] == '.')) {
      ++colon;
    }
  }
  if (colon == 0 || colon >= address.size() || address[colon] != ':' || colon + 1 == address.size()) {
    return "it has no scheme such as https: or market:";
  }
  for (unsigned char c : address) {
    if (c <= ' ' || c == 0x7f) return "it contains a space or a control character";
  }
  return {};
}

bool OpenAddress(Opener& opener, Logger& log, const std::string& address, const std::string& what) {
  if (std::string why = WhyNotAnAddress(address); !why.empty()) {
    log.Warning("not opening the " + what + " \"" + address + "\": " + why);
    return false;
  }
  opener.Open(address);
  return true;
}

}  // namespace platform
