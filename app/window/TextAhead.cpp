/*
 * Makes a frame's texts on one long-lived worker thread while the frame's thread goes on with
 * other work. Start publishes the jobs under the mutex, Run makes them strictly in order and
 * raises done_ after each, and Take waits for one result by key. Finish must end each round: it
 * idles the worker, takes the fonts back and frees what nobody took. Start and the destructor both
 * call it first.
 */
#include "app/window/TextAhead.h"

namespace window {

// Size 16, bold, left to right and "Hi" give "16b>Hi"; a direction that is neither of the two adds
// no mark.
std::string LineKey(const std::string& text, int size, Weight weight, Direction direction) {
  const char* reads = direction == Direction::RightToLeft ? "<" : direction == Direction::LeftToRight ? ">" : "";
  return std::to_string(size) + (weight == Weight::Bold ? "b" : "r") + reads + text;
}

TextAhead::TextAhead(Fonts& fonts, Order order)
    : fonts_(fonts), order_(std::move(order)), worker_([this] { Run(); }) {}

TextAhead::~TextAhead() {
  Finish();
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void TextAhead::Start(std::vector<Job> jobs, const View& view, Known known) {
  Finish();
  if (jobs.empty()) return;
  view_ = &view;
  known_ = std::move(known);
  index_.clear();
  // With duplicate keys emplace keeps the first job's index, so Take finds the earliest one.
  for (std::size_t i = 0; i < jobs.size(); ++i) index_.emplace(jobs[i].key, i);
  started_ = true;
  // The fonts are the thread's before it can see the texts: it may look
  // without being woken (it has not gone to sleep yet, or wakes by itself)
  // and then starts on them at once.
  fonts_.HandTo(worker_.get_id());
  {
    const std::lock_guard lock(mutex_);
    made_.assign(jobs.size(), Made{});
    taken_.assign(jobs.size(), false);
    jobs_ = std::move(jobs);
    done_ = 0;
    drawn_.clear();
    giveUp_ = false;
    working_ = true;
  }
  if (order_.workGiven) order_.workGiven();
  changed_.notify_all();
}

TextAhead::Made TextAhead::Make(const Job& job) {
  Made made;
  made.text = LayOutElementText(fonts_, *job.element, *view_);
  auto draw = [&](const TextBlock& block) {
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
      const std::string& line = block.lines[i];
      if (line.empty()) continue;
      std::string key = LineKey(line, block.pixelSize, block.weight, block.DirectionOf(i));
      // A line shared by two jobs is drawn only for the earlier one, and the later one's result
      // leaves it out.
      if (known_(key) || !drawn_.insert(key).second) continue;
      made.lines.emplace_back(std::move(key), fonts_.Render(block.pixelSize, block.weight, line, block.DirectionOf(i)));
    }
  };
  if (made.text.titled) {
    draw(made.text.parts.title);
    draw(made.text.parts.detail);
  } else {
    draw(made.text.block);
  }
  return made;
}

void TextAhead::Run() {
  if (order_.threadStarts) order_.threadStarts();
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || working_; });
    if (stopping_) return;
    while (done_ < jobs_.size() && !giveUp_) {
      const Job& job = jobs_[done_];
      // Making runs unlocked so that Take can collect earlier results meanwhile; jobs_ stays put
      // because Finish clears it only once working_ is false.
      lock.unlock();
      Made made = Make(job);
      lock.lock();
      made_[done_] = std::move(made);
      ++done_;
      changed_.notify_all();
    }
    working_ = false;
    changed_.notify_all();
  }
}

bool TextAhead::Take(const std::string& key, Made& made) {
  if (!started_) return false;
  const auto at = index_.find(key);
  if (at == index_.end()) return false;
  const std::size_t i = at->second;
  std::unique_lock lock(mutex_);
  // Since jobs are made in order, done_ > i means that made_[i] is filled.
  changed_.wait(lock, [&] { return done_ > i || !working_; });
  if (done_ <= i || taken_[i]) return false;
  taken_[i] = true;
  made = std::move(made_[i]);
  return true;
}

void TextAhead::Finish() {
  if (!started_) return;
  std::unique_lock lock(mutex_);
  // The worker checks this between jobs, so the one in hand is still completed and counted in
  // done_.
  giveUp_ = true;
  changed_.wait(lock, [this] { return !working_; });
  fonts_.TakeBack();
  for (std::size_t i = 0; i < done_; ++i) {
    if (taken_[i]) continue;
    for (auto& [key, surface] : made_[i].lines) {
      if (surface) SDL_FreeSurface(surface);
    }
  }
  made_.clear();
  taken_.clear();
  jobs_.clear();
  done_ = 0;
  started_ = false;
  known_ = nullptr;
  view_ = nullptr;
}

}  // namespace window
