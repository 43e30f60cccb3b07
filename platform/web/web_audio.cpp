/*
 * Remembers the clip and play state until the device opens, then passes both on.
 */
#include "platform/web/web_audio.h"

namespace platform::web {

void WebAudio::Open() {
  if (device_) return;
  device_ = std::make_unique<sdl::SdlAudio>(dir_, log_);
  device_->SetClip(clip_);
  if (playing_) device_->Play();
}

void WebAudio::PlayOneShot(const std::string& clip) {
  Open();
  device_->PlayOneShot(clip);
}

void WebAudio::SetClip(std::optional<std::string> clip) {
  // Copied first, as clip() still reads it after the move.
  clip_ = clip;
  if (device_) device_->SetClip(std::move(clip));
}

void WebAudio::Play() {
  // Set before Open(), which starts the clip only when this is true.
  playing_ = true;
  if (device_) device_->Play();
  else Open();  // which plays the clip
}

void WebAudio::Stop() {
  playing_ = false;
  if (device_) device_->Stop();
}

}  // namespace platform::web
