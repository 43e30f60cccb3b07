#pragma once
// The store's own file layer: every file of a store (the main file and its
// journal) is opened through it, over SQLite's own layer. In play it only
// remembers why a write failed; tests use it to make writes fail as a full
// or broken disk would, to stop a process in the middle of a commit, and to
// cut the power: every write not yet synced to the disk is lost.
#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <string>

struct sqlite3_vfs;

namespace platform {

class SqliteFiles {
 public:
  // Registers the layer with SQLite under a name of its own.
  SqliteFiles();
  ~SqliteFiles();
  SqliteFiles(const SqliteFiles&) = delete;
  SqliteFiles& operator=(const SqliteFiles&) = delete;

  // The name to open a database with (sqlite3_open_v2's last argument).
  const char* name() const { return name_.c_str(); }

  // From now on every write, truncation and sync fails as the disk would with
  // this SQLite result code (SQLITE_FULL, SQLITE_IOERR, SQLITE_READONLY); 0
  // lets them through again.
  void InjectFault(int sqliteCode) { InjectFault(sqliteCode, {}); }
  // The same, for the writes to one file alone (by its full path); empty: every file.
  void InjectFault(int sqliteCode, std::string onlyFile) {
    faultFile_ = std::move(onlyFile);
    fault_ = sqliteCode;
  }
  // Called before every write to a file of the store.
  void OnWrite(std::function<void()> hook) { beforeWrite_ = std::move(hook); }
  // Called after every sync that reached the disk.
  void OnSync(std::function<void()> hook) { afterSync_ = std::move(hook); }
  // What the system said when a write last failed for real (0: none did, or
  // the failure was injected); cleared by ClearLastErrno.
  int lastErrno() const { return lastErrno_; }
  void ClearLastErrno() { lastErrno_ = 0; }
  // How many syncs have reached the disk.
  int syncs() const { return syncs_; }

  // Power cuts. From this call on, the layer keeps what each file held at
  // its last sync (taking what the files hold now, and what a file holds when
  // it is opened, to be on the disk already); CutPower puts every file back
  // so, as a power cut would leave the disk.
  void RememberDurableContent();
  void CutPower() const;

 private:
  // SQLite's entry points into the layer, in sqlite_files.cpp.
  friend struct SqliteFileMethods;
  void Synced(const std::string& path);

  sqlite3_vfs* real_;
  sqlite3_vfs* vfs_;
  std::string name_;
  std::atomic<int> fault_{0};
  std::string faultFile_;
  std::function<void()> beforeWrite_;
  std::function<void()> afterSync_;
  int lastErrno_ = 0;
  int syncs_ = 0;
  bool durable_ = false;
  std::set<std::string> opened_;
  std::map<std::string, std::string> durableContent_;
};

}  // namespace platform
