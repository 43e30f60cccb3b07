#pragma once
// The usual way to keep a game's preferences in a file, written for the
// benchmark to compare with: on every write, the whole set of keys and
// values is written out as text to a new file, which is renamed over the
// old one. The rename makes each save whole; the price is a new file per
// write, however little changed.
#include <string>
#include <vector>

#include "platform/prefstore.h"

namespace bench {

class RewriteFileStore : public platform::PrefStore {
 public:
  // BeforeRename: the new file is flushed to the disk before it replaces the
  // old one, which is what it takes for a power cut never to leave an empty
  // or torn save behind. None: left to the system's cache.
  enum class Sync { None, BeforeRename };
  RewriteFileStore(std::string path, Sync sync);
  int rewrites() const { return rewrites_; }

 protected:
  // Every key the event wrote costs one whole rewrite, as it does in a store
  // that saves on each write (a key written twice in one event is counted once).
  std::string WriteBatch(const std::vector<std::pair<std::string, platform::PrefValue>>& batch) override;

 private:
  std::string Rewrite();
  std::string path_;
  Sync sync_;
  int rewrites_ = 0;
};

}  // namespace bench
