#include "shell/Log.h"

#include <nlohmann/json.hpp>

namespace shell {

Log::Log(game::Platform& platform) : platform_(platform) {
  logText_ = &platform.ui.Get("logText");
  callbackId_ = platform.log.AddCallback(
      [this](const std::string& message, const std::string& stackTrace, platform::LogType type) {
        Application_logMessageReceived(message, stackTrace, type);
      });
}

// The log outlives a game that is restarted; a receiver left behind would
// point at a destroyed overlay.
Log::~Log() { platform_.log.RemoveCallback(callbackId_); }

void Log::Application_logMessageReceived(const std::string& condition, const std::string& stackTrace,
                                         platform::LogType type) {
  // Appended in place, piece by piece: an entry costs time in proportion to
  // its own length, however long the text has grown.
  UI += "\n\t";
  UI += condition;
  UI += ", ";
  UI += stackTrace;
  UI += ", ";
  UI += platform::LogTypeName(type);
  changed_ = true;
}

void Log::Draw() {
  // The label shows "\n\n" + UI. Only what came since the last frame is
  // added to it, so a frame costs the new entries, not the whole text.
  if (!changed_) return;
  if (drawn_ > UI.size() || logText_->text().size() != drawn_ + 2) {
    logText_->SetText("\n\n" + UI);
  } else {
    logText_->AppendText(std::string_view(UI).substr(drawn_));
  }
  drawn_ = UI.size();
  changed_ = false;
}

void Log::Clear() {
  // Swapping with an empty string gives the memory back, not just the length.
  std::string().swap(UI);
  changed_ = true;
  Draw();
}

void Log::Bind(platform::Bindings& b) {
  b.Add("Log.Clear", [this] { Clear(); });
  b.Field("Log.UI", [this] { return UI; });
}

}  // namespace shell
