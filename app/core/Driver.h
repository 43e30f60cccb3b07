#pragma once
// The headless driver: plays the game from commands, one a line, each
// answered by one line of JSON. The outside world is recorded or scripted:
// a manual clock, a recording audio device, address opener and share sheet,
// and an advertising SDK whose events happen only when a command says so.
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/core/Game.h"
#include "app/core/Headless.h"
#include "core/Content.h"
#include "platform/sqlite/sqlite_store.h"

namespace app {

// What the window's own overlays would show over the game now, for
// pictures: an interstitial or a video between its opened and closed
// events, and the chooser of the oldest share not yet taken with `shares`.
struct Covering {
  std::string advert;  // "interstitial", "video" or empty
  std::optional<platform::Share> share;
};

class Driver {
 public:
  struct Options {
    std::string storePath;   // empty: the default place
    std::string contentDir;  // the content files
    // Draws what the player sees into a PNG; returns an error text or empty.
    std::function<std::string(Game&, const Covering&, const std::string&)> screenshot;
    // Window pixels per logical unit at the window's default size, for `rect`.
    float pixelScale = 1.0f;
    // The driver shows every control by default; Controls::Player shows
    // exactly what the window shows a player.
    Controls controls = Controls::Developer;
    // For the fuzz target, which makes a driver for every input: content
    // loaded once (it must outlive the driver; contentDir is then not read),
    // and a store in memory instead of a file, which lasts across `restart`.
    const core::Content* content = nullptr;
    bool storeInMemory = false;
  };

  // Opens the store and starts the game. Throws platform::StoreError or
  // core::ContentError (with a message naming the file) when it cannot.
  explicit Driver(Options options);
  ~Driver();

  // Answers one command line; returns an empty string for a blank line or a
  // comment, which get no answer.
  std::string Handle(const std::string& line);
  // Reads commands until the end of input, answering and flushing each.
  void Run(std::istream& in, std::ostream& out);

  Game& game() { return *game_; }
  Covering covering() const;
  // Every command's usage, one a line, in the order of the driver's contract.
  static std::string Usage();
  platform::PrefStore& store() { return *store_; }

 private:
  void Start();
  void Stop();
  struct Words;
  struct Command;
  static const std::vector<Command>& Commands();
  nlohmann::json Execute(const std::string& name, const std::string& rest);
  nlohmann::json Get(const std::string& path);
  void CoverWhileAdvertOpen(const std::string& format, const std::string& event);

  Options options_;
  std::unique_ptr<core::Content> ownContent_;
  const core::Content& content_;
  Headless world_;
  std::unique_ptr<platform::MemoryPrefStore> memoryStore_;
  std::unique_ptr<platform::SqlitePrefStore> fileStore_;
  platform::PrefStore* store_ = nullptr;
  std::unique_ptr<Backends> backends_;
  std::unique_ptr<Game> game_;
  std::vector<std::string> logLines_;
  std::vector<std::string> adCalls_;
  std::size_t clicks_ = 0;  // click sounds played before the current command
  std::set<std::string> openAdverts_;  // the formats between their opened and closed events
};

}  // namespace app
