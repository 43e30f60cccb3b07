#pragma once
// A frame's new texts laid out and drawn into white lines on a thread of
// their own, in the order the frame draws them, while the frame paints its
// shapes and pictures: laying text out and loading its glyphs is most of
// the window's first frame, and the shapes need not wait for it. The
// textures are still made on the frame's own thread, from the lines taken.
//
// While a frame's texts are being made, the fonts are the thread's alone:
// Start hands them to it and Finish takes them back, and the fonts check
// who holds them at every use (platform/owner.h).
#include <SDL.h>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/window/Fonts.h"
#include "app/window/TextCheck.h"
#include "app/window/View.h"
#include "platform/ui.h"

namespace window {

// The key of a line drawn at one size and weight.
std::string LineKey(const std::string& text, int size, Weight weight, Direction direction);

class TextAhead {
 public:
  // Where a test puts the two threads in an order of its choosing: the
  // thread runs `threadStarts` before it first looks for work, and Start
  // runs `workGiven` on the frame's thread as soon as the thread can see
  // the frame's texts, before it is woken for them.
  struct Order {
    std::function<void()> threadStarts;
    std::function<void()> workGiven;
  };
  // Starts the thread, asleep until there is a frame's text to make.
  explicit TextAhead(Fonts& fonts, Order order = {});
  ~TextAhead();
  TextAhead(const TextAhead&) = delete;
  TextAhead& operator=(const TextAhead&) = delete;

  struct Job {
    const platform::ui::Element* element = nullptr;
    std::string key;  // the layout's key, as the frame keeps it
  };
  // Whether the frame has a line already (LineKey): asked on the thread, so
  // what it looks at must not change until Finish.
  using Known = std::function<bool(const std::string&)>;
  // Starts making the jobs' texts, in order; lines the frame has are not
  // drawn again. The elements and the view stay as they are until Finish.
  void Start(std::vector<Job> jobs, const View& view, Known known);

  struct Made {
    ElementText text;
    // The key of each line drawn (LineKey) and the line, white, owned by the taker.
    std::vector<std::pair<std::string, SDL_Surface*>> lines;
  };
  // The layout with this key, waiting for it if need be; false when it was
  // not started (or was given up by Finish), and the caller lays it out.
  bool Take(const std::string& key, Made& made);
  // Whether a frame's texts are being made: the fonts are not free.
  bool busy() const { return started_; }
  // Gives up what was not made yet, waits until the thread sleeps again and
  // lets go of the lines not taken. The caller holds the fonts after it.
  void Finish();

 private:
  void Run();
  Made Make(const Job& job);

  Fonts& fonts_;
  Order order_;
  const View* view_ = nullptr;
  Known known_;
  bool started_ = false;  // only the frame's thread reads or writes it
  std::unordered_map<std::string, std::size_t> index_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Job> jobs_;
  std::vector<Made> made_;
  std::vector<bool> taken_;
  std::size_t done_ = 0;  // jobs made, in order
  // The lines drawn in this frame's jobs: each once, though two texts share it.
  std::unordered_set<std::string> drawn_;
  bool working_ = false;  // the thread has a frame's texts
  bool giveUp_ = false;
  bool stopping_ = false;
  std::thread worker_;  // last: it starts once the rest is made
};

}  // namespace window
