// The life's history in the store: its own table beside the prefs, written in
// the same transaction as the values of the event that made each entry, and
// the schema version that says which tables a store holds.
#include <sqlite3.h>

#include <climits>
#include <string>

#include "platform/sqlite/sqlite_store.h"

namespace platform {

namespace {

// Entries are never changed once written; STRICT makes SQLite itself refuse a
// value of the wrong type, so every row the table holds is one the game can read.
constexpr const char* kHistoryTable =
    "CREATE TABLE history (id INTEGER PRIMARY KEY, life INTEGER NOT NULL, years INTEGER NOT NULL, "
    "days INTEGER NOT NULL, kind TEXT NOT NULL, text TEXT NOT NULL) STRICT";

int Exec(sqlite3* db, const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }

std::string Text(sqlite3_stmt* stmt, int column) {
  const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, column));
  const int size = sqlite3_column_bytes(stmt, column);
  return text && size > 0 ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

int Int(sqlite3_stmt* stmt, int column) {
  const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
  return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

// Runs a query that answers one row of one column.
bool QueryOne(sqlite3* db, const char* sql, sqlite3_int64& out, int& rc) {
  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  const bool row = rc == SQLITE_ROW;
  if (row) out = sqlite3_column_type(stmt, 0) == SQLITE_NULL ? 0 : sqlite3_column_int64(stmt, 0);
  sqlite3_finalize(stmt);
  return row;
}

}  // namespace

int SqlitePrefStore::SchemaVersion() {
  sqlite3_int64 version = 0;
  int rc = SQLITE_OK;
  if (!QueryOne(db_, "PRAGMA user_version", version, rc)) Fail(rc);
  // The low byte; the bits above it are the store's identity (see UserVersionSql). A negative number is no version.
  return version < 0 ? -1 : static_cast<int>(version & 0xff);
}

bool SqlitePrefStore::IsHistoryTable(const std::string& type, const std::string& name) const {
  return type == "table" && name == "history";
}

// A newer store may hold what this game would lose by writing to it, so it
// is refused before anything is written; an older one is brought up to date.
void SqlitePrefStore::CheckSchemaVersion(int version) {
  if (version > kSchemaVersion) {
    Fail("it was written by a newer lifesim (store version " + std::to_string(version) + "; this game reads up to " +
             std::to_string(kSchemaVersion) + "); it was left as it is: play it with that newer game, or start with "
             "--store and another file",
         Leftovers::Remove);
  }
  if (version < 0) Fail("the file is damaged (its version " + std::to_string(version) + " is not one)" + StartAfresh());
  sqlite3_int64 tables = 0;
  int rc = SQLITE_OK;
  if (!QueryOne(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'history'", tables, rc)) {
    Fail(rc);
  }
  if (version == 0 && tables != 0) Fail("it holds what lifesim does not know (table history)" + StartAfresh());
  if (version >= 1) {
    if (tables == 0) Fail("the file is damaged (its history table is missing)" + StartAfresh());
    CheckHistoryTable();
  }
}

// The table must be exactly the one this game makes: any other layout could
// hold rows of a shape the game cannot read.
void SqlitePrefStore::CheckHistoryTable() {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'history'", -1,
                              &stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  const std::string sql = rc == SQLITE_ROW ? Text(stmt, 0) : std::string();
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW) Fail(rc);
  if (sql != kHistoryTable) {
    Fail("the file is damaged (its history table is not laid out as lifesim's)" + StartAfresh());
  }
}

// Every step from the store's version up to this game's, in one transaction:
// a kill leaves the old store as it was, and the next start upgrades it again.
void SqlitePrefStore::UpgradeSchema(int version) {
  std::string steps = "BEGIN IMMEDIATE;";
  if (version < 1) steps += std::string(kHistoryTable) + ";";
  steps += UserVersionSql(kSchemaVersion) + "; COMMIT;";
  if (const int rc = Exec(db_, steps); rc != SQLITE_OK) {
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    Fail(rc);
  }
}

void SqlitePrefStore::PrepareHistory() {
  sqlite3_int64 newest = 0;
  int rc = SQLITE_OK;
  // Entries are numbered 1, 2, 3, ... as they are added, so the newest number is the count.
  if (!QueryOne(db_, "SELECT max(id) FROM history", newest, rc)) Fail(rc);
  historyCount_ = newest;
  rc = sqlite3_prepare_v3(db_, "INSERT INTO history (id, life, years, days, kind, text) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                          -1, SQLITE_PREPARE_PERSISTENT, &insertHistory_, nullptr);
  if (rc != SQLITE_OK) Fail(rc);
  rc = sqlite3_prepare_v3(db_,
                          "SELECT life, years, days, kind, text FROM history WHERE id <= ?1 ORDER BY id DESC LIMIT ?2",
                          -1, SQLITE_PREPARE_PERSISTENT, &historyPage_, nullptr);
  if (rc != SQLITE_OK) Fail(rc);
  const auto last = StoredHistoryPage(0, 1);
  if (!last.empty()) newestHistory_ = last.front();
}

void SqlitePrefStore::FinalizeHistory() {
  sqlite3_finalize(insertHistory_);
  sqlite3_finalize(historyPage_);
  insertHistory_ = historyPage_ = nullptr;
}

int SqlitePrefStore::WriteHistory() {
  int rc = SQLITE_OK;
  std::int64_t id = historyCount_;
  for (const HistoryEntry& e : PendingHistory()) {
    sqlite3_bind_int64(insertHistory_, 1, ++id);
    sqlite3_bind_int(insertHistory_, 2, e.life);
    sqlite3_bind_int(insertHistory_, 3, e.years);
    sqlite3_bind_int(insertHistory_, 4, e.days);
    sqlite3_bind_text64(insertHistory_, 5, e.kind.data(), e.kind.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_text64(insertHistory_, 6, e.text.data(), e.text.size(), SQLITE_STATIC, SQLITE_UTF8);
    rc = sqlite3_step(insertHistory_);
    sqlite3_reset(insertHistory_);
    if (rc != SQLITE_DONE) break;
    rc = SQLITE_OK;
  }
  sqlite3_clear_bindings(insertHistory_);
  return rc;
}

void SqlitePrefStore::HistoryCommitted(const std::vector<HistoryEntry>& entries) {
  historyCount_ += static_cast<std::int64_t>(entries.size());
  if (!entries.empty()) newestHistory_ = entries.back();
}

std::vector<HistoryEntry> SqlitePrefStore::StoredHistoryPage(std::int64_t skip, std::size_t count) const {
  std::vector<HistoryEntry> page;
  if (!historyPage_ || count == 0 || skip >= historyCount_) return page;
  sqlite3_bind_int64(historyPage_, 1, historyCount_ - skip);
  sqlite3_bind_int64(historyPage_, 2, static_cast<sqlite3_int64>(count));
  while (sqlite3_step(historyPage_) == SQLITE_ROW) {
    page.push_back({Int(historyPage_, 0), Int(historyPage_, 1), Int(historyPage_, 2), Text(historyPage_, 3),
                    Text(historyPage_, 4)});
  }
  sqlite3_reset(historyPage_);
  return page;
}

}  // namespace platform
