#pragma once
// Sharing a short text about the game, and rating it in the store.
#include <optional>
#include <string>

#include "game/Platform.h"
#include "platform/bindings.h"

namespace services {

class ShareAndRate {
 public:
  explicit ShareAndRate(game::Platform& platform);
  void Start();
  void Bind(platform::Bindings& bindings);

  void OnAndroidTextSharingClick();
  void OniOSTextSharingClick() {}
  void RateUs();

  std::string body;
  std::optional<std::string> subject;

 private:
  void ShareAndroidText();
  game::Platform& platform_;
};

}  // namespace services
