#include "platform/sqlite_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

namespace platform {

namespace {

// "LIFS": marks a file as a lifesim store, so another program's database is never taken for ours.
constexpr int kApplicationId = 0x4C494653;
constexpr const char* kStartAfresh =
    "; it was left as it is: move it away, or start with --store and another file, to begin afresh";

std::string Reason(int code) {
  switch (code & 0xff) {
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_READONLY: return "the file cannot be written (it is read-only)";
    case SQLITE_IOERR: return "the disk reported an input/output error";
    case SQLITE_CANTOPEN: return "the file cannot be opened or created there";
    case SQLITE_PERM: return "permission to write the file is denied";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "another running game is using it";
    case SQLITE_NOTADB: return std::string("it is not a lifesim store (not a database)") + kStartAfresh;
    case SQLITE_CORRUPT: return std::string("the file is damaged") + kStartAfresh;
    default: return sqlite3_errstr(code);
  }
}

// The reason for a failed write, from what the system said where SQLite's code is vague:
// a file made read-only reaches SQLite as a plain write error.
std::string WriteReason(int code, int systemErrno) {
  switch (systemErrno) {
    case EROFS:
    case EPERM:
    case EACCES: return Reason(SQLITE_READONLY);
    case ENOSPC:
    case EDQUOT: return Reason(SQLITE_FULL);
    case EFBIG: return "the file has grown as large as this system allows";
    default: return Reason(code);
  }
}

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt); }
};

// Runs one statement to its end; returns SQLITE_OK or the failing code.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::string ColumnString(sqlite3_stmt* stmt, int column) {
  const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, column));
  const int size = sqlite3_column_bytes(stmt, column);
  return text && size > 0 ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

}  // namespace

std::string SqlitePrefStore::DefaultPath() {
  // XDG says a relative XDG_DATA_HOME is invalid and is to be ignored; the
  // home folder comes from the password database when HOME is unset, so a
  // save never lands in whatever folder the game was started from.
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir) {
    base = std::filesystem::path(user->pw_dir) / ".local" / "share";
  } else {
    throw StoreError("cannot tell where to save: HOME is not set and this user has no home folder; "
                     "set HOME or XDG_DATA_HOME, or name the save file with --store");
  }
  return (base / "lifesim" / "lifesim.db").string();
}

SqlitePrefStore::SqlitePrefStore(std::string path) : path_(std::move(path)), files_(std::make_unique<SqliteFiles>()) {
  // An empty name would give SQLite's private temporary database, which
  // would take every save and keep none.
  if (path_.empty()) throw StoreError("cannot use the store: no file was named");
  std::error_code ec;
  openPath_ = std::filesystem::absolute(path_, ec).string();
  if (ec) Fail("its place cannot be found: " + ec.message());
  walExisted_ = std::filesystem::exists(openPath_ + "-wal", ec);
  CheckFileHeader();
  Open();
  Load();
}

SqlitePrefStore::~SqlitePrefStore() {
  sqlite3_finalize(upsert_);
  FinalizeHistory();
  if (db_) sqlite3_close_v2(db_);  // also when a statement is still being unwound
}

void SqlitePrefStore::InjectFault(int sqliteCode) { files_->InjectFault(sqliteCode); }
void SqlitePrefStore::OnFileWrite(std::function<void()> hook) { files_->OnWrite(std::move(hook)); }

void SqlitePrefStore::Fail(const std::string& what, Leftovers leftovers) {
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  FinalizeHistory();
  // Take away only what this attempt itself made, while the file is still
  // held so that no other game can have begun to use them: an empty file
  // where there was none, and the empty journal SQLite opens beside the store.
  if (leftovers == Leftovers::Remove) {
    std::error_code ec;
    const std::string wal = openPath_ + "-wal";
    if (!walExisted_ && std::filesystem::exists(wal, ec) && std::filesystem::file_size(wal, ec) == 0) {
      std::filesystem::remove(wal, ec);
    }
    if (!fileExisted_ && std::filesystem::exists(openPath_, ec) && std::filesystem::file_size(openPath_, ec) == 0) {
      std::filesystem::remove(openPath_, ec);
    }
  }
  if (db_) sqlite3_close_v2(db_);  // also when a statement is still being unwound
  db_ = nullptr;
  throw StoreError("cannot use the store " + path_ + ": " + what);
}

void SqlitePrefStore::Fail(int sqliteCode) {
  // A file another game holds may have journals that game has just made: never touch them.
  const int primary = sqliteCode & 0xff;
  const bool held = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
  Fail(Reason(sqliteCode), held ? Leftovers::Keep : Leftovers::Remove);
}

// Looks at the first bytes of an existing file before SQLite touches it, so
// that SQLite never opens another program's database or a stranger's file
// (a plain read-only open would already leave journal files beside it).
void SqlitePrefStore::CheckFileHeader() {
  std::error_code ec;
  const auto status = std::filesystem::status(openPath_, ec);
  if (!std::filesystem::exists(status)) return;
  fileExisted_ = true;
  if (std::filesystem::is_directory(status)) Fail("it is a folder, not a file");
  if (!std::filesystem::is_regular_file(status)) Fail("it is not a regular file");
  const auto size = std::filesystem::file_size(openPath_, ec);
  if (ec) Fail("the file cannot be read: " + ec.message());
  if (size == 0) return;  // an empty file is a new store

  std::array<unsigned char, 100> header{};
  std::ifstream in(openPath_, std::ios::binary);
  in.read(reinterpret_cast<char*>(header.data()), header.size());
  const auto got = static_cast<std::size_t>(in.gcount());
  if (in.bad() || (got < header.size() && got < size)) Fail("the file cannot be read");
  static const char kMagic[16] = "SQLite format 3";
  if (std::memcmp(header.data(), kMagic, std::min<std::size_t>(got, sizeof kMagic)) != 0) {
    Fail(SQLITE_NOTADB);
  }
  if (got < header.size()) Fail(std::string("the file is damaged (it is cut short)") + kStartAfresh);
  const unsigned id = (unsigned{header[68]} << 24) | (unsigned{header[69]} << 16) | (unsigned{header[70]} << 8) |
                      unsigned{header[71]};
  if (id != static_cast<unsigned>(kApplicationId)) {
    Fail(std::string("it is another program's database, not a lifesim store") + kStartAfresh);
  }
}

void SqlitePrefStore::Open() {
  std::error_code ec;
  if (!fileExisted_) {
    const auto parent = std::filesystem::path(openPath_).parent_path();
    std::filesystem::create_directories(parent, ec);
    if (ec) Fail("cannot create the folder " + parent.string() + ": " + ec.message());
  }
  int rc = sqlite3_open_v2(openPath_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, files_->name());
  if (rc != SQLITE_OK) Fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  // SQLite falls back to reading when it may not write; a game that cannot save must not start.
  if (sqlite3_db_readonly(db_, "main") == 1) Fail(SQLITE_READONLY);
  // Until the file is known to be ours, closing must not fold a leftover journal into it.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Exclusive locking keeps a second game off this store while this one runs,
  // and keeps SQLite's shared-memory index in this process, so no -shm file is made.
  rc = Exec(db_, "PRAGMA locking_mode=EXCLUSIVE");
  if (rc != SQLITE_OK) Fail(rc);
  Validate();
  if ((rc = Exec(db_, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) Fail(rc);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  rc = sqlite3_prepare_v3(db_,
                          "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                          "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                          -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc != SQLITE_OK) Fail(rc);
  PrepareHistory();
}

// Reads the file through the connection that will keep it: a second game
// fails here at once, and nothing is written until the file proves ours.
void SqlitePrefStore::Validate() {
  {
    Statement check;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check.stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check.stmt);
    if (rc != SQLITE_ROW) Fail(rc);
    const std::string verdict = ColumnString(check.stmt, 0);
    if (verdict != "ok") Fail("the file is damaged (" + verdict + ")" + kStartAfresh);
  }
  auto pragmaInt = [this](const char* sql) {
    Statement q;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &q.stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(q.stmt);
    if (rc != SQLITE_ROW) Fail(rc);
    return sqlite3_column_int64(q.stmt, 0);
  };
  if (pragmaInt("PRAGMA page_count") == 0) {
    Create();
    return;
  }
  if (pragmaInt("PRAGMA application_id") != kApplicationId) {
    Fail(std::string("it is another program's database, not a lifesim store") + kStartAfresh);
  }
  std::set<std::string> unknown;
  bool hasPrefs = false;
  {
    Statement q;
    int rc = sqlite3_prepare_v2(db_, "SELECT type, name FROM sqlite_master", -1, &q.stmt, nullptr);
    if (rc != SQLITE_OK) Fail(rc);
    while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
      const std::string type = ColumnString(q.stmt, 0), name = ColumnString(q.stmt, 1);
      if (name == "prefs" && type == "table") {
        hasPrefs = true;
      } else if (name != "sqlite_autoindex_prefs_1" && !IsHistoryTable(type, name)) {
        unknown.insert(type + " " + name);
      }
    }
    if (rc != SQLITE_DONE) Fail(rc);
  }
  if (!unknown.empty()) {
    std::string list;
    for (const auto& item : unknown) list += (list.empty() ? "" : ", ") + item;
    Fail("it holds what lifesim does not know (" + list + ")" + kStartAfresh);
  }
  if (!hasPrefs) Fail(std::string("the file is damaged (its prefs table is missing)") + kStartAfresh);
  Statement shape;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &shape.stmt, nullptr) != SQLITE_OK) {
    Fail(std::string("the file is damaged (its prefs table is not laid out as lifesim's)") + kStartAfresh);
  }
  const int version = SchemaVersion();
  CheckSchemaVersion(version);
  const int rc = Exec(db_, "PRAGMA journal_mode=WAL");
  if (rc != SQLITE_OK) Fail(rc);
  if (version < kSchemaVersion) UpgradeSchema(version);
}

// A new store: the table and the mark are written in one plain transaction
// first, so the file carries the mark on disk before the WAL journal takes over.
void SqlitePrefStore::Create() {
  static_assert(kApplicationId == 1279870547);
  for (const char* sql : {"BEGIN EXCLUSIVE", "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value)",
                          "PRAGMA application_id=1279870547", "COMMIT", "PRAGMA journal_mode=WAL"}) {
    const int rc = Exec(db_, sql);
    if (rc != SQLITE_OK) Fail(rc);
  }
  UpgradeSchema(0);
}

void SqlitePrefStore::Load() {
  Statement q;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &q.stmt, nullptr);
  if (rc != SQLITE_OK) Fail(rc);
  while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
    if (sqlite3_column_type(q.stmt, 0) == SQLITE_NULL) continue;
    std::string key = ColumnString(q.stmt, 0);
    if (sqlite3_column_type(q.stmt, 1) == SQLITE_INTEGER) {
      sqlite3_int64 v = sqlite3_column_int64(q.stmt, 1);
      // Only 32-bit values are written; anything else was edited by hand and is clamped.
      if (v > INT_MAX) v = INT_MAX;
      if (v < INT_MIN) v = INT_MIN;
      LoadValue(key, static_cast<int>(v));
    } else {
      LoadValue(key, ColumnString(q.stmt, 1));
    }
  }
  if (rc != SQLITE_DONE) Fail(rc);
}

std::string SqlitePrefStore::WriteBatch(const std::vector<std::pair<std::string, PrefValue>>& batch) {
  files_->ClearLastErrno();
  int rc = Exec(db_, "BEGIN IMMEDIATE");
  for (const auto& [key, value] : batch) {
    if (rc != SQLITE_OK) break;
    sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const int* i = std::get_if<int>(&value)) {
      sqlite3_bind_int(upsert_, 2, *i);
    } else {
      const auto& s = std::get<std::string>(value);
      sqlite3_bind_text64(upsert_, 2, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    rc = sqlite3_step(upsert_);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_reset(upsert_);
  }
  sqlite3_clear_bindings(upsert_);
  if (rc == SQLITE_OK) rc = WriteHistory();
  if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
  if (rc != SQLITE_OK) {
    // A failed write may already have ended the transaction; roll back what is left of it.
    const int systemErrno = files_->lastErrno();
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    return "progress is not being saved: " + WriteReason(rc, systemErrno);
  }
  return {};
}

}  // namespace platform
