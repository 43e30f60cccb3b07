#include "platform/sqlite_store.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace platform {

namespace {

// "LIFS": marks a file as a lifesim store, so another program's database is never taken for ours.
constexpr int kApplicationId = 0x4C494653;

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

std::string Reason(int code) {
  switch (code & 0xff) {
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_READONLY: return "the file cannot be written (it is read-only)";
    case SQLITE_IOERR: return "the disk reported an input/output error";
    case SQLITE_CANTOPEN: return "the file cannot be opened";
    case SQLITE_PERM: return "permission to write the file is denied";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "another running game is using it";
    case SQLITE_NOTADB: return "it is not a lifesim store (not a database)";
    case SQLITE_CORRUPT: return "the file is damaged";
    default: return sqlite3_errstr(code);
  }
}

}  // namespace

std::string SqlitePrefStore::DefaultPath() {
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    base = ".";
  }
  return (base / "lifesim" / "lifesim.db").string();
}

SqlitePrefStore::SqlitePrefStore(std::string path) : path_(std::move(path)) {
  std::error_code ec;
  if (std::filesystem::exists(path_, ec)) Validate();
  Prepare();
  Load();
}

SqlitePrefStore::~SqlitePrefStore() {
  if (db_) sqlite3_close(db_);
}

void SqlitePrefStore::Fail(const std::string& what) {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  throw StoreError("cannot use the store " + path_ + ": " + what);
}

// Looks at an existing file without changing it: is it a healthy lifesim store?
void SqlitePrefStore::Validate() {
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
  if (rc != SQLITE_OK) Fail(Reason(rc));
  {
    Statement check;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check.stmt, nullptr);
    if (rc != SQLITE_OK) Fail(Reason(rc));
    rc = sqlite3_step(check.stmt);
    if (rc != SQLITE_ROW) Fail(Reason(rc));
    std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
    if (verdict != "ok") Fail("the file is damaged (" + verdict + ")");
  }
  int appId = 0;
  {
    Statement q;
    sqlite3_prepare_v2(db_, "PRAGMA application_id", -1, &q.stmt, nullptr);
    if (sqlite3_step(q.stmt) == SQLITE_ROW) appId = sqlite3_column_int(q.stmt, 0);
  }
  std::set<std::string> tables;
  {
    Statement q;
    rc = sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master", -1, &q.stmt, nullptr);
    if (rc != SQLITE_OK) Fail(Reason(rc));
    while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
      tables.insert(reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 0)));
    }
    if (rc != SQLITE_DONE) Fail(Reason(rc));
  }
  if (appId == 0 && tables.empty()) {
    // An empty database: a new store.
  } else if (appId != kApplicationId) {
    Fail("it is another program's database, not a lifesim store");
  } else if (tables != std::set<std::string>{"prefs", "sqlite_autoindex_prefs_1"} &&
             tables != std::set<std::string>{"prefs"}) {
    Fail("it holds tables that lifesim does not know");
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

void SqlitePrefStore::Prepare() {
  std::error_code ec;
  auto parent = std::filesystem::path(path_).parent_path();
  if (!parent.empty()) {
    std::filesystem::create_directories(parent, ec);
    if (ec) Fail("cannot create the folder " + parent.string() + ": " + ec.message());
  }
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) Fail(Reason(rc));
  sqlite3_extended_result_codes(db_, 1);
  // Exclusive locking keeps a second game off this store while this one runs.
  const char* setup[] = {
      "PRAGMA locking_mode=EXCLUSIVE",
      "PRAGMA journal_mode=WAL",
      "PRAGMA synchronous=NORMAL",
      "BEGIN EXCLUSIVE",
      "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)",
      "PRAGMA application_id=1279870547",
      "COMMIT",
  };
  static_assert(kApplicationId == 1279870547);
  for (const char* sql : setup) {
    Statement st;
    rc = sqlite3_prepare_v2(db_, sql, -1, &st.stmt, nullptr);
    if (rc == SQLITE_OK) {
      do rc = sqlite3_step(st.stmt);
      while (rc == SQLITE_ROW);
    }
    if (rc != SQLITE_DONE && rc != SQLITE_OK) Fail(Reason(rc));
  }
}

void SqlitePrefStore::Load() {
  Statement q;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &q.stmt, nullptr);
  if (rc != SQLITE_OK) Fail(Reason(rc));
  while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
    std::string key = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 0));
    if (sqlite3_column_type(q.stmt, 1) == SQLITE_INTEGER) {
      sqlite3_int64 v = sqlite3_column_int64(q.stmt, 1);
      // Only 32-bit values are written; anything else was edited by hand and is clamped.
      if (v > INT32_MAX) v = INT32_MAX;
      if (v < INT32_MIN) v = INT32_MIN;
      LoadValue(key, static_cast<int>(v));
    } else {
      const unsigned char* text = sqlite3_column_text(q.stmt, 1);
      LoadValue(key, std::string(text ? reinterpret_cast<const char*>(text) : ""));
    }
  }
  if (rc != SQLITE_DONE) Fail(Reason(rc));
}

std::string SqlitePrefStore::WriteBatch(const std::vector<std::pair<std::string, PrefValue>>& batch) {
  if (fault_ != 0) return "progress is not being saved: " + Reason(fault_);
  auto exec = [this](const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); };
  int rc = exec("BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return "progress is not being saved: " + Reason(rc);
  Statement up;
  rc = sqlite3_prepare_v2(db_,
                          "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                          "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                          -1, &up.stmt, nullptr);
  for (const auto& [key, value] : batch) {
    if (rc != SQLITE_OK) break;
    sqlite3_bind_text(up.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const int* i = std::get_if<int>(&value)) {
      sqlite3_bind_int(up.stmt, 2, *i);
    } else {
      const auto& s = std::get<std::string>(value);
      sqlite3_bind_text(up.stmt, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    rc = sqlite3_step(up.stmt);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_reset(up.stmt);
  }
  if (rc == SQLITE_OK) rc = exec("COMMIT");
  if (rc != SQLITE_OK) {
    exec("ROLLBACK");
    return "progress is not being saved: " + Reason(rc);
  }
  return {};
}

}  // namespace platform
