#pragma once
// The log overlay: every log line of the main thread, shown over the game,
// with a "CLear" button that empties it.
#include <string>

#include "game/Platform.h"
#include "platform/bindings.h"

namespace shell {

class Log {
 public:
  // Registers with the log's callbacks at once, before any start-up step.
  explicit Log(game::Platform& platform);
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;
  void Start() {}
  void Bind(platform::Bindings& bindings);

  void Application_logMessageReceived(const std::string& condition, const std::string& stackTrace,
                                      platform::LogType type);
  // Drawn each frame: the label shows "\n\n" + UI; the button clears it.
  void Draw();
  void Clear();
  const std::string& text() const { return UI; }

 private:
  game::Platform& platform_;
  platform::ui::Element* logText_ = nullptr;
  int callbackId_ = 0;
  std::string UI;
  // Whether UI has changed since the label was last drawn, and how much of
  // it the label holds.
  bool changed_ = true;
  std::size_t drawn_ = 0;
};

}  // namespace shell
