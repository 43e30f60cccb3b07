#pragma once
// The preference store on a SQLite file: one table `prefs(key, value)`,
// WAL journal, one transaction per event, held exclusively by one game.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/prefstore.h"
#include "platform/sqlite_files.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// A store file that cannot be used: not ours, damaged, held by another
// game, or in a place that cannot be written. The message names the file.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SqlitePrefStore : public PrefStore {
 public:
  // The layout this game writes. A store of an older version is brought up
  // to it when it opens, every key kept; a newer one is refused, untouched.
  // 0: the prefs table alone. 1: the life's history beside it.
  static constexpr int kSchemaVersion = 1;

  // Opens or creates the store. Throws StoreError and leaves the file as it
  // was when it cannot be used.
  explicit SqlitePrefStore(std::string path);
  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;
  const std::string& path() const { return path_; }

  // The default place of the store: $XDG_DATA_HOME/lifesim/lifesim.db,
  // or ~/.local/share/lifesim/lifesim.db. Throws StoreError when there is
  // no home folder to save in.
  static std::string DefaultPath();

  // For tests of write failures: from now on every write to the store's
  // files fails as the disk would with this SQLite result code (SQLITE_FULL,
  // SQLITE_IOERR, SQLITE_READONLY); 0 lets writes through again.
  void InjectFault(int sqliteCode);
  // For tests of kills: called before every write to the store's files.
  void OnFileWrite(std::function<void()> hook);
  // For tests of power cuts and syncs: the layer the store's files pass through.
  SqliteFiles& files() { return *files_; }

 protected:
  std::string WriteBatch(const std::vector<std::pair<std::string, PrefValue>>& batch) override;
  std::int64_t StoredHistoryCount() const override { return historyCount_; }
  std::vector<HistoryEntry> StoredHistoryPage(std::int64_t skip, std::size_t count) const override;
  std::optional<HistoryEntry> StoredNewestHistory() const override { return newestHistory_; }
  void HistoryCommitted(const std::vector<HistoryEntry>& entries) override;

 private:
  void CheckFileHeader();
  void Open();
  void Validate();
  void Create();
  void Load();
  // The schema version and the history table (sqlite_history.cpp).
  int SchemaVersion();
  void CheckSchemaVersion(int version);
  bool IsHistoryTable(const std::string& type, const std::string& name) const;
  void CheckHistoryTable();
  void UpgradeSchema(int version);
  void PrepareHistory();
  void FinalizeHistory();
  // Inserts the pending entries inside the batch's transaction; an SQLite code.
  int WriteHistory();
  enum class Leftovers { Remove, Keep };
  [[noreturn]] void Fail(const std::string& what, Leftovers leftovers = Leftovers::Remove);
  [[noreturn]] void Fail(int sqliteCode);
  std::string path_;
  std::string openPath_;  // absolute, so that no name is taken for one of SQLite's special names
  // SQLite's files pass through it, so tests can make writes fail, stop a
  // process in the middle of one, or cut the power.
  std::unique_ptr<SqliteFiles> files_;
  bool fileExisted_ = false;
  bool walExisted_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* insertHistory_ = nullptr;
  sqlite3_stmt* historyPage_ = nullptr;
  std::int64_t historyCount_ = 0;
  std::optional<HistoryEntry> newestHistory_;
};

}  // namespace platform
