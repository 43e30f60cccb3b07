#pragma once
// What counts as an address the game may hand to the desktop or the store
// app: a scheme such as https:, market: or mailto: followed by the rest, with
// no spaces or control characters in it.
#include <string>

#include "platform/log.h"
#include "platform/services.h"

namespace platform {

// Empty when `address` can be opened; otherwise why not, in plain words
// ("it is empty", "it has no scheme such as https: or market:").
std::string WhyNotAnAddress(const std::string& address);

// Opens `address` when it is one; otherwise writes a log line naming `what`
// and the reason, and opens nothing. Returns whether it was handed over.
bool OpenAddress(Opener& opener, Logger& log, const std::string& address, const std::string& what);

}  // namespace platform
