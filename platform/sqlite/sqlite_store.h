#pragma once
// The preference store on a SQLite file: one table `prefs(key, value)`,
// WAL journal, one transaction per event, held exclusively by one game.
// A commit is safe from a crash or a kill at once; it reaches the disk, safe
// from a power cut, when the game next has a moment with nothing to do (Idle).
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/prefstore.h"
#include "platform/sqlite/sqlite_files.h"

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

  // When the check that reads the whole file runs: as the store opens, or
  // later, beside the game's first frame (FinishCheck), where a long history
  // would otherwise hold the game's start back.
  enum class Check { AtOpen, Later };

  // Opens or creates the store. Throws StoreError and leaves the file as it
  // was when it cannot be used. With Check::Later, a file that opening does
  // not need to write to is read but not yet checked whole: nothing is
  // written to it until FinishCheck has found it sound.
  explicit SqlitePrefStore(std::string path, Check check = Check::AtOpen);
  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;
  const std::string& path() const { return path_; }
  // Runs the check that Check::Later left, if it is still to run, from any
  // thread: every page of the file read once, through a small cache, then the
  // journal folded in. Throws StoreError, as opening would, when the file is
  // damaged; the file is then left as it is. A commit waits for it.
  void FinishCheck();

  // Work kept off the way of a press, for the moments when the game has
  // nothing to do; `now` is the game's clock in seconds. At most once every
  // second it makes the commits since the last time durable (a sync of the
  // journal), and folds the journal into the main file once it has grown.
  // Returns the seconds after which it has work again, or a negative number
  // when it has none until the next commit.
  double Idle(double now);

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
  void Claim();
  void Resolve();
  static std::string LinkedPlace(const std::string& path);
  std::string Beside(const char* suffix) const;
  void CheckFileHeader();
  void CheckJournal();
  void Open();
  void Validate();
  // The check of the whole file (sqlite_check.cpp): SQLITE_OK with `verdict`
  // "ok" when it is sound, else the verdict or an SQLite code.
  int QuickCheck(std::string& verdict);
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
  static std::uint32_t NewIdentity();
  std::string UserVersionSql(int schemaVersion) const;
  void GiveIdentity();
  void Checkpoint();
  void SyncJournal();
  std::string StartAfresh() const;
  enum class Leftovers { Remove, Keep };
  [[noreturn]] void Fail(const std::string& what, Leftovers leftovers = Leftovers::Remove);
  [[noreturn]] void Fail(int sqliteCode);
  void RemoveWhatOpeningMade();
  std::string path_;
  std::string openPath_;  // absolute, so that no name is taken for one of SQLite's special names; links resolved
  bool linked_ = false;   // path_ leads to openPath_ through links
  // SQLite's files pass through it, so tests can make writes fail, stop a
  // process in the middle of one, or cut the power.
  std::unique_ptr<SqliteFiles> files_;
  int lockFd_ = -1;  // the open file that holds this game's claim on the store
  bool fileExisted_ = false;
  bool fileEmpty_ = true;
  std::uint64_t storeBytes_ = 0;
  bool walExisted_ = false;
  std::uint32_t fileIdentity_ = 0;  // as the main file's own header gives it, before any journal is played back
  std::uint32_t identity_ = 0;
  bool journalFresh_ = true;  // the next commit begins a journal
  bool unsynced_ = false;     // commits since the last sync
  int journalPages_ = 0;
  int checkpointFailures_ = 0;  // in a row
  double nextSync_ = -1e300;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* insertHistory_ = nullptr;
  sqlite3_stmt* historyPage_ = nullptr;
  std::int64_t historyCount_ = 0;
  std::optional<HistoryEntry> newestHistory_;
  bool checkLater_ = false;
  std::mutex checkMutex_;      // held while the check runs
  bool checkPending_ = false;  // under checkMutex_
  std::string checkFailure_;   // under checkMutex_: why the check refused the file
};

}  // namespace platform
