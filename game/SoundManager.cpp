/*
 * Plays sounds through one shared manager. Start has to run first: it claims the static instance
 * if that is free and sets the audio source, and until then the play and stop methods return
 * without doing anything. Click reaches the claiming manager through that instance and stays
 * silent when there is none.
 */
#include "game/SoundManager.h"

#include <nlohmann/json.hpp>

namespace game {

SoundManager* SoundManager::instance = nullptr;

SoundManager::~SoundManager() {
  // Only the manager that holds the claim clears it, so the end of a duplicate leaves the first
  // one reachable for Click.
  if (claimed_ && instance == this) instance = nullptr;
}

void SoundManager::Start() {
  // Runs once per manager: a second call would find the instance taken by this same object and
  // mark it destroyed.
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
  // Unlike a one-shot clip, a loop starts whatever the sound switch says.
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
  // The audio source as a tester sees it: its own clip and whether it plays; null before it is taken.
  b.Field("SoundManager.audioSource", [this] {
    if (!audioSource) return nlohmann::json(nullptr);
    const auto& clip = audioSource->clip();
    return nlohmann::json{{"clip", clip ? nlohmann::json(*clip) : nlohmann::json(nullptr)},
                          {"playing", audioSource->playing()}};
  });
}

void Click() {
  if (SoundManager* sound = SoundManager::instance) sound->PlayOneShotClip(sound->buttonClick);
}

}  // namespace game
