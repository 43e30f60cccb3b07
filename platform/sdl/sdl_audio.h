#pragma once
// The audio source on SDL's own audio: one output device, with the clips
// mixed into it on SDL's audio thread. Clips are WAV files of the assets
// folder ("click" is <assets>/click.wav), loaded once and converted to the
// device's format. Playing never waits: a one-shot takes a free voice and
// the call returns at once. With no sound device (as on CI) the game plays
// silently and says so once in the log.
//
// A device left open wakes SDL's audio thread for every block, paused or
// not, about 43 times a second of silence (and a sound server keeps
// streaming it). So the device is closed once nothing has played for a
// moment, and opened again for the next sound. Both happen on a thread of
// this class's own, which sleeps until there is one or the other to do:
// a click never waits for a device to open.
#include <SDL.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/services.h"

namespace platform::sdl {

class SdlAudio : public Audio {
 public:
  // When SDL's audio is started and the device first opened: at once, or
  // at Start() or the first sound, whichever comes first. Starting takes
  // milliseconds with a real sound system (a sound server reached, a
  // device opened), which a window's first frame need not wait for.
  enum class Open { AtOnce, Later };
  // `keepOpen`: how long the device stays open once nothing plays. Built
  // without threads (LIFESIM_NO_THREADS, the browser's build) it stays open.
  SdlAudio(std::string dir, Logger& log, std::chrono::milliseconds keepOpen = std::chrono::seconds(1),
           Open open = Open::AtOnce);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void PlayOneShot(const std::string& clip) override;
  void SetClip(std::optional<std::string> clip) override;
  const std::optional<std::string>& clip() const override { return clip_; }
  void Play() override;
  void Stop() override;
  bool playing() const override;

  // Starts SDL's audio and opens the device, unless that is done already.
  // On the thread that plays the sounds.
  void Start();
  bool started() const { return started_; }

  // False when there is no sound device and everything plays silently (or
  // when it is not started yet).
  bool hasDevice() const { return hasDevice_; }
  // The one-shots actually started on the device.
  int played() const { return played_; }
  // Waits up to `timeout` for the device to be closed with no sound
  // waiting for it (SDL's audio thread gone); whether it is.
  bool WaitUntilClosed(std::chrono::milliseconds timeout) const;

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

  using Clock = std::chrono::steady_clock;

  const Samples* Load(const std::string& clip);
  static void Mix(void* self, Uint8* stream, int len);
  SDL_AudioDeviceID OpenDevice(SDL_AudioSpec* obtained);
  // Sets the source's voice, or starts a one-shot on a free one, from the
  // game's thread; the device opens for a sound if it is closed.
  void SetVoice(bool source, const Samples* samples);
  bool Silent() const;
  // The device's own thread: opens the device when a sound waits, closes it
  // when nothing has played for `keepOpen_`.
  void KeepDevice();

  std::string dir_;
  Logger& log_;
  const std::chrono::milliseconds keepOpen_;
  bool started_ = false;
  bool subsystem_ = false;
  bool hasDevice_ = false;
  SDL_AudioSpec wanted_{};
  SDL_AudioSpec output_{};  // as the first opening gave it; only read after
  std::map<std::string, Samples> clips_;
  std::set<std::string> missing_;
  std::optional<std::string> clip_;
  bool playingSilently_ = false;
  int played_ = 0;

  // What the device's thread and the game's share, under `mutex_`.
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  SDL_AudioDeviceID device_ = 0;  // 0 while closed
  bool openWanted_ = false;      // a sound waits for the device
  bool quit_ = false;
  Clock::time_point closeAt_;     // when the device may close, if nothing plays
  bool reopenFailed_ = false;     // said once, until a device opens again
  // Read and changed on the audio thread while the device is open and
  // unlocked; while it is closed, only under `mutex_`.
  std::array<Voice, kVoices> voices_{};
  std::thread keeper_;
};

}  // namespace platform::sdl
