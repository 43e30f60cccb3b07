/*
 * Plays WAV clips by mixing them in an SDL audio callback. Load reads a clip once, converts it to
 * the output format and keeps it in clips_; the voices only point into that store, so an entry
 * must outlive any voice playing it. Voice 0 belongs to the source driven by SetClip, Play and
 * Stop, and the others serve PlayOneShot. The voices are shared with the audio thread, so code
 * outside the callback touches them only under the device lock.
 */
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

}  // namespace

SdlAudio::SdlAudio(std::string dir, Logger& log) : dir_(std::move(dir)), log_(log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_.Warning(std::string("no sound device (") + SDL_GetError() + "): the game plays silently");
    return;
  }
  // Set before the device is opened, so the destructor shuts the subsystem down even if opening
  // fails.
  subsystem_ = true;
  SDL_AudioSpec wanted{};
  wanted.freq = kFrequency;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = kChannels;
  wanted.samples = kBlock;
  wanted.callback = &SdlAudio::Mix;
  wanted.userdata = this;
  // SDL converts to whatever the device really takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &output_, 0);
  if (device_ == 0) {
    log_.Warning(std::string("no sound device (") + SDL_GetError() + "): the game plays silently");
    return;
  }
  // SDL opens a device paused; Mix is not called until this.
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  // Closing waits for the audio thread, which stops reading the clips.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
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

void SdlAudio::PlayOneShot(const std::string& clip) {
  if (device_ == 0) return;
  // Loaded before locking, so reading the disk does not hold up the mixing.
  const Samples* samples = Load(clip);
  if (!samples) return;
  SDL_LockAudioDevice(device_);
  // Any free voice but the source's. When all are busy the click is dropped
  // rather than waited for.
  auto free = std::find_if(voices_.begin() + 1, voices_.end(), [](const Voice& v) { return !v.samples; });
  if (free != voices_.end()) {
    *free = {samples, 0};
    ++played_;
  }
  SDL_UnlockAudioDevice(device_);
}

void SdlAudio::SetClip(std::optional<std::string> clip) { clip_ = std::move(clip); }

void SdlAudio::Play() {
  // Set ahead of the early returns, because without a device playing() has only this flag to go
  // by.
  playingSilently_ = true;
  if (device_ == 0 || !clip_) return;
  const Samples* samples = Load(*clip_);
  if (!samples) return;
  SDL_LockAudioDevice(device_);
  voices_[0] = {samples, 0};
  SDL_UnlockAudioDevice(device_);
}

void SdlAudio::Stop() {
  playingSilently_ = false;
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  voices_[0] = {};
  SDL_UnlockAudioDevice(device_);
}

bool SdlAudio::playing() const {
  // With no device nothing notices a clip's end, so this stays true until Stop or until the clip
  // is unset.
  if (device_ == 0) return playingSilently_ && clip_.has_value();
  SDL_LockAudioDevice(device_);
  const bool on = voices_[0].samples != nullptr;
  SDL_UnlockAudioDevice(device_);
  return on;
}

}  // namespace platform::sdl
