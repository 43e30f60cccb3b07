#pragma once
// The usual way to keep a game's preferences in a file, written for the
// benchmark to compare with: at the end of every press, the whole set of
// keys and values is written out as text to a new file, which is renamed
// over the old one. The rename makes each save whole; the price is a new
// file per press, however little changed.
#include <string>
#include <vector>

#include "platform/prefstore.h"

namespace bench {

class RewriteFileStore : public platform::PrefStore {
 public:
  // Flushed: the new file is flushed to the disk before it replaces the old
  // one, and the folder after, which is what it takes for a power cut never
  // to lose a press that was saved or leave an empty or torn save behind.
  // Unflushed: left to the system's cache, as the game's own store leaves
  // its commits (a killed game loses nothing, a power cut the last presses).
  enum class Durability { Unflushed, Flushed };
  RewriteFileStore(std::string path, Durability durability);
  int rewrites() const { return rewrites_; }

 protected:
  // One whole rewrite for all the keys a press wrote.
  std::string WriteBatch(const std::vector<std::pair<std::string, platform::PrefValue>>& batch) override;

 private:
  std::string path_;
  Durability durability_;
  int rewrites_ = 0;
};

}  // namespace bench
