#pragma once
// The preference store on a SQLite file: one table `prefs(key, value)`,
// WAL journal, one transaction per event, held exclusively by one game.
#include <stdexcept>
#include <string>

#include "platform/prefstore.h"

struct sqlite3;

namespace platform {

// A store file that cannot be used: not ours, damaged, held by another
// game, or in a place that cannot be written. The message names the file.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SqlitePrefStore : public PrefStore {
 public:
  // Opens or creates the store. Throws StoreError and leaves the file as it
  // was when it cannot be used.
  explicit SqlitePrefStore(std::string path);
  ~SqlitePrefStore() override;
  const std::string& path() const { return path_; }

  // The default place of the store: $XDG_DATA_HOME/lifesim/lifesim.db,
  // or ~/.local/share/lifesim/lifesim.db.
  static std::string DefaultPath();

  // For tests of write failures: the next commits fail as the disk would
  // with this SQLite result code (SQLITE_FULL, SQLITE_IOERR, SQLITE_READONLY).
  void InjectFault(int sqliteCode) { fault_ = sqliteCode; }

 protected:
  std::string WriteBatch(const std::vector<std::pair<std::string, PrefValue>>& batch) override;

 private:
  void Validate();
  void Prepare();
  void Load();
  [[noreturn]] void Fail(const std::string& what);
  std::string path_;
  sqlite3* db_ = nullptr;
  int fault_ = 0;
};

}  // namespace platform
