#pragma once
// The audio source on SDL's own audio: one output device, with the clips
// mixed into it on SDL's audio thread. Clips are WAV files of the assets
// folder ("click" is <assets>/click.wav), loaded once and converted to the
// device's format. Playing never waits: a one-shot takes a free voice and
// the call returns at once. With no sound device (as on CI) the game plays
// silently and says so once in the log.
#include <SDL.h>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/services.h"

namespace platform::sdl {

class SdlAudio : public Audio {
 public:
  SdlAudio(std::string dir, Logger& log);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void PlayOneShot(const std::string& clip) override;
  void SetClip(std::optional<std::string> clip) override;
  const std::optional<std::string>& clip() const override { return clip_; }
  void Play() override;
  void Stop() override;
  bool playing() const override;

  // False when there is no sound device and everything plays silently.
  bool hasDevice() const { return device_ != 0; }
  // The one-shots actually started on the device.
  int played() const { return played_; }

 private:
  // A clip in the device's own format.
  using Samples = std::vector<Uint8>;
  // A clip being played: its samples and how far through them it is.
  struct Voice {
    const Samples* samples = nullptr;
    std::size_t at = 0;
  };
  // The source's own clip plays on voice 0, so that one-shots never cut it off.
  static constexpr std::size_t kVoices = 16;

  const Samples* Load(const std::string& clip);
  static void Mix(void* self, Uint8* stream, int len);

  std::string dir_;
  Logger& log_;
  bool subsystem_ = false;
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec output_{};
  std::map<std::string, Samples> clips_;
  std::set<std::string> missing_;
  // Read and changed on the audio thread while the device is unlocked.
  std::array<Voice, kVoices> voices_{};
  std::optional<std::string> clip_;
  bool playingSilently_ = false;
  int played_ = 0;
};

}  // namespace platform::sdl
