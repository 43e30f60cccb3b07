#pragma once
// The audio source on SDL_mixer. Clips are WAV files of the assets folder
// ("click" is <assets>/click.wav). Playing never waits: one-shots go to a
// free mixer channel and the call returns at once. With no sound device
// (as on CI) the game plays silently and says so once in the log.
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/log.h"
#include "platform/services.h"

struct Mix_Chunk;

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
  bool hasDevice() const { return open_; }
  // The one-shots actually started on the device.
  int played() const { return played_; }

 private:
  Mix_Chunk* Load(const std::string& clip);
  std::string dir_;
  Logger& log_;
  bool subsystem_ = false;
  bool open_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::set<std::string> missing_;
  std::optional<std::string> clip_;
  bool playingSilently_ = false;
  int played_ = 0;
};

}  // namespace platform::sdl
