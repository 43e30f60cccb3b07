#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>

#include "platform/sdl/sdl_pictures.h"

namespace platform::sdl {

namespace {
// The source's own clip plays on a channel of its own, so that one-shots
// never cut it off.
constexpr int kSourceChannel = 0;
constexpr int kChannels = 16;
}  // namespace

SdlAudio::SdlAudio(std::string dir, Logger& log) : dir_(std::move(dir)), log_(log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_.Warning(std::string("no sound device (") + SDL_GetError() + "): the game plays silently");
    return;
  }
  subsystem_ = true;
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log_.Warning(std::string("no sound device (") + Mix_GetError() + "): the game plays silently");
    return;
  }
  open_ = true;
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(1);
}

SdlAudio::~SdlAudio() {
  if (open_) {
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
  }
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::Load(const std::string& clip) {
  if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
  if (missing_.count(clip)) return nullptr;
  Mix_Chunk* chunk = nullptr;
  if (IsPlainAssetName(clip)) {
    const std::string path = (std::filesystem::path(dir_) / (clip + ".wav")).string();
    chunk = Mix_LoadWAV(path.c_str());
  }
  if (!chunk) {
    // Said once per clip: a missing sound must not fill the log at every click.
    missing_.insert(clip);
    log_.Warning("no sound named \"" + clip + "\" in " + dir_ + ": it plays silently");
    return nullptr;
  }
  chunks_[clip] = chunk;
  return chunk;
}

void SdlAudio::PlayOneShot(const std::string& clip) {
  if (!open_) return;
  if (Mix_Chunk* chunk = Load(clip)) {
    // -1: any free channel. When all are busy the click is dropped rather than waited for.
    if (Mix_PlayChannel(-1, chunk, 0) >= 0) ++played_;
  }
}

void SdlAudio::SetClip(std::optional<std::string> clip) { clip_ = std::move(clip); }

void SdlAudio::Play() {
  playingSilently_ = true;
  if (!open_ || !clip_) return;
  if (Mix_Chunk* chunk = Load(*clip_)) Mix_PlayChannel(kSourceChannel, chunk, 0);
}

void SdlAudio::Stop() {
  playingSilently_ = false;
  if (open_) Mix_HaltChannel(kSourceChannel);
}

bool SdlAudio::playing() const {
  if (!open_) return playingSilently_ && clip_.has_value();
  return Mix_Playing(kSourceChannel) != 0;
}

}  // namespace platform::sdl
