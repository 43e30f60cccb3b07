#include "platform/sdl/sdl_audio.h"

#include <algorithm>
#include <filesystem>

#include "platform/sdl/sdl_pictures.h"

namespace platform::sdl {

namespace {

// CD-quality stereo, in blocks of 1024 frames (about 23 ms): short enough
// that a click follows the press it belongs to.
constexpr int kFrequency = 44100;
constexpr Uint8 kChannels = 2;
constexpr Uint16 kBlock = 1024;
// How often a device kept open for a sound still playing is looked at.
constexpr std::chrono::milliseconds kLookAgain{50};

}  // namespace

SdlAudio::SdlAudio(std::string dir, Logger& log, std::chrono::milliseconds keepOpen, Open open)
    : dir_(std::move(dir)), log_(log), keepOpen_(keepOpen) {
  if (open == Open::AtOnce) Start();
}

void SdlAudio::Start() {
  if (started_) return;
  started_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_.Warning(std::string("no sound device (") + SDL_GetError() + "): the game plays silently");
    return;
  }
  subsystem_ = true;
  wanted_.freq = kFrequency;
  wanted_.format = AUDIO_S16SYS;
  wanted_.channels = kChannels;
  wanted_.samples = kBlock;
  wanted_.callback = &SdlAudio::Mix;
  wanted_.userdata = this;
  // Opened once at the start, to know there is a device and its format.
  device_ = OpenDevice(&output_);
  if (device_ == 0) {
    log_.Warning(std::string("no sound device (") + SDL_GetError() + "): the game plays silently");
    return;
  }
  hasDevice_ = true;
  closeAt_ = Clock::now() + keepOpen_;
#ifndef LIFESIM_NO_THREADS
  keeper_ = std::thread([this] { KeepDevice(); });
#endif
}

SdlAudio::~SdlAudio() {
  if (keeper_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    changed_.notify_all();
    keeper_.join();
  }
  // Closing waits for the audio thread, which stops reading the clips.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SDL_AudioDeviceID SdlAudio::OpenDevice(SDL_AudioSpec* obtained) {
  // SDL converts to whatever the device really takes, so the format is
  // the one asked for at every opening, and the clips stay as they were loaded.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted_, obtained, 0);
  if (device != 0) SDL_PauseAudioDevice(device, 0);
  return device;
}

void SdlAudio::KeepDevice() {
  std::unique_lock lock(mutex_);
  while (!quit_) {
    if (device_ == 0 && openWanted_) {
      openWanted_ = false;
      SDL_AudioSpec again{};
      device_ = OpenDevice(&again);
      if (device_ == 0) {
        // The device went away: what waited is dropped, and said once.
        voices_ = {};
        if (!reopenFailed_) log_.Warning(std::string("the sound device cannot be opened (") + SDL_GetError() + "): the game plays silently");
        reopenFailed_ = true;
      } else {
        reopenFailed_ = false;
      }
      changed_.notify_all();
      continue;
    }
    if (device_ != 0 && Clock::now() >= closeAt_) {
      if (Silent()) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        changed_.notify_all();
        continue;
      }
      // Still playing: looked at again a little later.
      closeAt_ = Clock::now() + std::max(keepOpen_, kLookAgain);
    }
    if (device_ != 0) {
      changed_.wait_until(lock, closeAt_);
    } else {
      changed_.wait(lock);
    }
  }
}

bool SdlAudio::Silent() const {
  SDL_LockAudioDevice(device_);
  const bool silent = std::all_of(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.samples; });
  SDL_UnlockAudioDevice(device_);
  return silent;
}

bool SdlAudio::WaitUntilClosed(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return device_ == 0 && !openWanted_; });
}

// SDL holds the device lock while it runs this, so the voices need no further locking here.
void SdlAudio::Mix(void* self, Uint8* stream, int len) {
  auto& audio = *static_cast<SdlAudio*>(self);
  // Mixing adds to what the buffer holds, so it must start as silence.
  SDL_memset(stream, audio.output_.silence, static_cast<std::size_t>(len));
  for (Voice& voice : audio.voices_) {
    if (!voice.samples) continue;
    const std::size_t left = voice.samples->size() - voice.at;
    // With 1000 bytes left and a 4096-byte block, 1000 are mixed, the rest stays silent and the
    // voice is freed below.
    const std::size_t n = std::min(left, static_cast<std::size_t>(len));
    SDL_MixAudioFormat(stream, voice.samples->data() + voice.at, audio.output_.format, static_cast<Uint32>(n),
                       SDL_MIX_MAXVOLUME);
    voice.at += n;
    if (voice.at >= voice.samples->size()) voice = {};
  }
}

const SdlAudio::Samples* SdlAudio::Load(const std::string& clip) {
  if (auto it = clips_.find(clip); it != clips_.end()) return &it->second;
  if (missing_.count(clip)) return nullptr;
  Samples samples;
  SDL_AudioSpec file{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (IsPlainAssetName(clip)) {
    const std::string path = (std::filesystem::path(dir_) / (clip + ".wav")).string();
    if (SDL_LoadWAV(path.c_str(), &file, &data, &length)) {
      SDL_AudioCVT cvt;
      const int built = SDL_BuildAudioCVT(&cvt, file.format, file.channels, file.freq, output_.format, output_.channels,
                                          output_.freq);
      if (built >= 0) {
        // SDL converts in place, so the buffer needs room for the largest intermediate size;
        // len_cvt then gives the real one. At 44100 Hz, 1000 bytes of 8-bit mono end as 4000 of
        // 16-bit stereo.
        samples.resize(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
        std::copy(data, data + length, samples.begin());
        cvt.buf = samples.data();
        cvt.len = static_cast<int>(length);
        if (built == 0 || SDL_ConvertAudio(&cvt) == 0) {
          samples.resize(built == 0 ? length : static_cast<std::size_t>(cvt.len_cvt));
        } else {
          samples.clear();
        }
      }
      SDL_FreeWAV(data);
    }
  }
  if (samples.empty()) {
    // Said once per clip: a missing sound must not fill the log at every click.
    missing_.insert(clip);
    log_.Warning("no sound named \"" + clip + "\" in " + dir_ + ": it plays silently");
    return nullptr;
  }
  return &clips_.emplace(clip, std::move(samples)).first->second;
}

void SdlAudio::SetVoice(bool source, const Samples* samples) {
  std::lock_guard lock(mutex_);
  if (device_ != 0) SDL_LockAudioDevice(device_);
  if (source) {
    voices_[0] = {samples, 0};
  } else {
    // Any free voice but the source's. When all are busy the click is
    // dropped rather than waited for.
    auto free = std::find_if(voices_.begin() + 1, voices_.end(), [](const Voice& v) { return !v.samples; });
    if (free != voices_.end()) {
      *free = {samples, 0};
      ++played_;
    }
  }
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
  if (samples) {
    closeAt_ = Clock::now() + keepOpen_;
    if (device_ == 0) {
      openWanted_ = true;
      changed_.notify_all();
    }
  }
}

void SdlAudio::PlayOneShot(const std::string& clip) {
  Start();
  if (!hasDevice_) return;
  if (const Samples* samples = Load(clip)) SetVoice(false, samples);
}

void SdlAudio::SetClip(std::optional<std::string> clip) { clip_ = std::move(clip); }

void SdlAudio::Play() {
  playingSilently_ = true;
  if (clip_) Start();
  if (!hasDevice_ || !clip_) return;
  if (const Samples* samples = Load(*clip_)) SetVoice(true, samples);
}

void SdlAudio::Stop() {
  playingSilently_ = false;
  if (!hasDevice_) return;
  SetVoice(true, nullptr);
}

bool SdlAudio::playing() const {
  if (!hasDevice_) return playingSilently_ && clip_.has_value();
  std::lock_guard lock(mutex_);
  if (device_ != 0) SDL_LockAudioDevice(device_);
  const bool on = voices_[0].samples != nullptr;
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
  return on;
}

}  // namespace platform::sdl
