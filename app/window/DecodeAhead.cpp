#include "app/window/DecodeAhead.h"

#include <algorithm>

#include "platform/sdl/png.h"

namespace window {

namespace {

// Pictures decoded and not yet taken, beyond which the thread waits.
constexpr std::size_t kMostWaiting = 2;

}  // namespace

DecodeAhead::DecodeAhead() : worker_([this] { Run(); }) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return asleep_; });
}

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
  asleep_ = true;
  changed_.notify_all();
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || (!queued_.empty() && decoded_.size() < kMostWaiting); });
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
}

}  // namespace window
