#pragma once
// The browser's sound: SDL's audio, opened for the first sound the game
// plays, the click of the player's first tap or key. A browser lets a
// page's sound start only from a gesture, and making its audio context is a
// good part of a page's start-up, which then need not wait for it.
#include <memory>
#include <optional>
#include <string>

#include "platform/log.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/services.h"

namespace platform::web {

class WebAudio : public Audio {
 public:
  WebAudio(std::string dir, Logger& log) : dir_(std::move(dir)), log_(log) {}

  bool open() const { return device_ != nullptr; }

  void PlayOneShot(const std::string& clip) override;
  void SetClip(std::optional<std::string> clip) override;
  const std::optional<std::string>& clip() const override { return clip_; }
  void Play() override;
  void Stop() override;
  bool playing() const override { return device_ ? device_->playing() : playing_; }

 private:
  std::string dir_;
  Logger& log_;
  void Open();

  std::unique_ptr<sdl::SdlAudio> device_;
  std::optional<std::string> clip_;
  bool playing_ = false;  // before the opening: whether the clip is to play
};

}  // namespace platform::web
