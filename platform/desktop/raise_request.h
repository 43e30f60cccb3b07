#pragma once
// A second start of the game brings the running game's window to the front
// instead of only refusing: the running window listens on a named pipe
// beside its save (lifesim.db-raise), and a game that finds the save held
// writes a request into it. The pipe is the user's own (mode 0600, in the
// save's folder); the running game takes it away when it closes, and a pipe
// left by a game that was killed is taken over by the next one.
#include <functional>
#include <string>
#include <thread>

namespace platform {

// The pipe beside a save.
std::string RaisePipePath(const std::string& storePath);

// Asks the game that holds the save at storePath to raise its window. True
// when a running window listens there and was asked; false when none does
// (no game, or a headless one).
bool RequestRaise(const std::string& storePath);

// The running window's side: calls onRaise, from a thread of its own, for
// every request. Made while the game holds its save, so that no other game
// listens on the same pipe.
class RaiseListener {
 public:
  RaiseListener(const std::string& storePath, std::function<void()> onRaise);
  ~RaiseListener();
  RaiseListener(const RaiseListener&) = delete;
  RaiseListener& operator=(const RaiseListener&) = delete;

  // Why requests cannot be heard (the pipe cannot be made), or empty.
  const std::string& error() const { return error_; }

 private:
  void Listen();

  std::string path_;
  std::function<void()> onRaise_;
  int readFd_ = -1;
  // The listener's own writer: the pipe never reads as closed between two
  // requests, and a byte of its own ends the thread.
  int writeFd_ = -1;
  std::thread thread_;
  std::string error_;
};

}  // namespace platform
