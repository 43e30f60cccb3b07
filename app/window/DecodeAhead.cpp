#include "app/window/DecodeAhead.h"

#include <algorithm>

#include "platform/sdl/png.h"

namespace window {

namespace {

// The bytes of pictures decoded and not yet taken from which the thread
// waits: a portrait, or four of the bottom bar's icons.
constexpr std::size_t kMostWaitingBytes = 256 * 1024;

std::size_t BytesOf(const SDL_Surface* s) { return s ? static_cast<std::size_t>(s->pitch) * static_cast<std::size_t>(s->h) : 0; }

}  // namespace

DecodeAhead::DecodeAhead() : worker_([this] { Run(); }) {}

DecodeAhead::~DecodeAhead() {
  Finish();
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void DecodeAhead::Start(const std::vector<std::string>& files) {
  Finish();
  if (files.empty()) return;
  {
    const std::lock_guard lock(mutex_);
    queued_.assign(files.begin(), files.end());
  }
  changed_.notify_all();
}

void DecodeAhead::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || (!queued_.empty() && waiting_ < kMostWaitingBytes); });
    if (stopping_) return;
    std::string file = std::move(queued_.front());
    queued_.pop_front();
    decoding_ = file;
    lock.unlock();
    Decoded d;
    d.surface = platform::sdl::LoadPng(file, d.error);
    lock.lock();
    decoding_.clear();
    auto [at, added] = decoded_.try_emplace(file);
    if (added) {
      waiting_ += BytesOf(d.surface);
      at->second = std::move(d);
    } else if (d.surface) {
      SDL_FreeSurface(d.surface);  // the same file queued twice
    }
    changed_.notify_all();
  }
}

SDL_Surface* DecodeAhead::Take(const std::string& file, std::string& error, bool& queued) {
  std::unique_lock lock(mutex_);
  queued = true;
  changed_.wait(lock, [&] { return decoding_ != file; });
  if (auto it = decoded_.find(file); it != decoded_.end()) {
    SDL_Surface* surface = it->second.surface;
    error = std::move(it->second.error);
    waiting_ -= BytesOf(surface);
    decoded_.erase(it);
    changed_.notify_all();
    return surface;
  }
  const auto at = std::find(queued_.begin(), queued_.end(), file);
  if (at == queued_.end()) {
    queued = false;
    return nullptr;
  }
  // Not reached yet (the thread waits for earlier pictures to be taken):
  // decoded here, rather than waited for.
  queued_.erase(at);
  lock.unlock();
  return platform::sdl::LoadPng(file, error);
}

void DecodeAhead::Finish() {
  std::unique_lock lock(mutex_);
  queued_.clear();
  changed_.wait(lock, [this] { return decoding_.empty(); });
  for (auto& [file, d] : decoded_) {
    if (d.surface) SDL_FreeSurface(d.surface);
  }
  decoded_.clear();
  waiting_ = 0;
}

}  // namespace window
