#pragma once
// The one click-sound player: plays its click only while the life record's
// sound switch is exactly 1.
#include <optional>
#include <string>

#include "core/Data.h"
#include "platform/bindings.h"
#include "platform/services.h"

namespace game {

class SoundManager {
 public:
  static SoundManager* instance;

  // The life record is the one the controller will hold: the switch is read
  // from it at every click, so a flip on the settings screen is heard at once.
  SoundManager(platform::Audio& audio, const core::Data& record) : audio_(audio), record_(record) {}
  ~SoundManager();
  // Claims the static instance (a later duplicate leaves the first) and takes its audio source.
  void Start();
  void Bind(platform::Bindings& bindings);

  void PlayOneShotClip(const std::string& clip);
  void PlayLoopClip(const std::string& clip);
  void StopLoopClip();

  std::string buttonClick = "click";
  // True when this manager lost the claim to an earlier one and its element was destroyed.
  bool destroyed() const { return destroyed_; }

 private:
  platform::Audio& audio_;
  const core::Data& record_;
  platform::Audio* audioSource = nullptr;
  bool claimed_ = false;
  bool destroyed_ = false;
};

// The click sound as every handler plays it: through the shared manager.
void Click();

}  // namespace game
