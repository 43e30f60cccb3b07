#pragma once
// Pictures decoded on a thread of their own, in the order a frame will draw
// them, while the frame draws what comes before them: the window's first
// frame need not wait for each picture's file in turn. At most a portrait's
// worth of pictures (and the one being decoded) waits at any time, so that
// memory holds little more than decoding them one by one would.
#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace window {

class DecodeAhead {
 public:
  // Starts the thread, asleep until there is something to decode.
  DecodeAhead();
  ~DecodeAhead();
  DecodeAhead(const DecodeAhead&) = delete;
  DecodeAhead& operator=(const DecodeAhead&) = delete;

  // Starts decoding the PNG files, in this order. Files still queued from
  // before are let go first.
  void Start(const std::vector<std::string>& files);
  // The file's picture as platform::sdl::LoadPng gives it (the caller owns
  // it), with `queued` true; or, for a file that was not started, null with
  // `queued` false. A file not reached yet is decoded here and now.
  SDL_Surface* Take(const std::string& file, std::string& error, bool& queued);
  // Stops decoding (the thread sleeps again) and lets go of what was
  // decoded and not taken.
  void Finish();

 private:
  struct Decoded {
    SDL_Surface* surface = nullptr;
    std::string error;
  };
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> queued_;  // not started yet
  std::string decoding_;            // being decoded now, or empty
  std::map<std::string, Decoded> decoded_;
  std::size_t waiting_ = 0;  // the bytes of the pictures in decoded_
  bool stopping_ = false;
  std::thread worker_;  // last: it starts once the rest is made
};

}  // namespace window
