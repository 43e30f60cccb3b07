#include "game/SoundManager.h"

namespace game {

SoundManager* SoundManager::instance = nullptr;

SoundManager::~SoundManager() {
  if (claimed_ && instance == this) instance = nullptr;
}

void SoundManager::Start() {
  if (instance == nullptr) {
    instance = this;
    claimed_ = true;
  } else {
    destroyed_ = true;
  }
  audioSource = &audio_;
}

void SoundManager::PlayOneShotClip(const std::string& clip) {
  if (record_.sound != 1 || !audioSource) return;
  audioSource->PlayOneShot(clip);
}

void SoundManager::PlayLoopClip(const std::string& clip) {
  if (!audioSource) return;
  audioSource->SetClip(clip);
  audioSource->Play();
}

void SoundManager::StopLoopClip() {
  if (!audioSource) return;
  audioSource->SetClip(std::nullopt);
  audioSource->Stop();
}

void SoundManager::Bind(platform::Bindings& b) {
  b.Add("SoundManager.StopLoopClip", [this] { StopLoopClip(); });
  b.Field("SoundManager.buttonClick", [this] { return buttonClick; });
  b.Field("SoundManager.instance", [this] { return instance == this; });
}

void Click() {
  if (SoundManager* sound = SoundManager::instance) sound->PlayOneShotClip(sound->buttonClick);
}

}  // namespace game
