// The store's check of its whole file, at opening or beside the first frame.
#include <sqlite3.h>

#include <string>

#include "platform/sqlite/sqlite_store.h"

namespace platform {

namespace {

// The page cache the check reads through: a few pages, so that checking a
// long history does not keep it in memory.
constexpr const char* kSmallCache = "PRAGMA cache_size=-64";

int CacheSize(sqlite3* db) {
  sqlite3_stmt* q = nullptr;
  int size = 0;
  if (sqlite3_prepare_v2(db, "PRAGMA cache_size", -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW) {
    size = sqlite3_column_int(q, 0);
  }
  sqlite3_finalize(q);
  return size;
}

}  // namespace

int SqlitePrefStore::QuickCheck(std::string& verdict) {
  const int cache = CacheSize(db_);
  sqlite3_exec(db_, kSmallCache, nullptr, nullptr, nullptr);
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(check);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    verdict = text ? text : "";
    rc = SQLITE_OK;
  }
  sqlite3_finalize(check);
  if (cache != 0) sqlite3_exec(db_, ("PRAGMA cache_size=" + std::to_string(cache)).c_str(), nullptr, nullptr, nullptr);
  return rc;
}

void SqlitePrefStore::FinishCheck() {
  const std::lock_guard lock(checkMutex_);
  if (!checkFailure_.empty()) throw StoreError(checkFailure_);
  if (!checkPending_) return;
  checkPending_ = false;
  std::string verdict;
  const int rc = QuickCheck(verdict);
  if (rc != SQLITE_OK || verdict != "ok") {
    // Left open and untouched: closing it folds nothing in (see Open).
    checkFailure_ = "cannot use the store " + path_ + ": the file is damaged (" +
                    (rc != SQLITE_OK ? std::string(sqlite3_errstr(rc)) : verdict) + ")" + StartAfresh();
    throw StoreError(checkFailure_);
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  Checkpoint();
}

}  // namespace platform
