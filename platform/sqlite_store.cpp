#include "platform/sqlite_store.h"

#include <sqlite3.h>

#include <array>
#include <atomic>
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

// A thin file layer over SQLite's own: every file of the store is opened
// through it, so a write can be made to fail as a full or broken disk would,
// or a test can stop the process in the middle of a commit.
class SqlitePrefStore::FileLayer {
 public:
  FileLayer() : real_(sqlite3_vfs_find(nullptr)) {
    static std::atomic<int> counter{0};
    name_ = "lifesim-" + std::to_string(++counter);
    vfs_.iVersion = 2;
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.mxPathname = real_->mxPathname;
    vfs_.zName = name_.c_str();
    vfs_.pAppData = this;
    vfs_.xOpen = &FileLayer::Open;
    vfs_.xDelete = [](sqlite3_vfs* v, const char* n, int s) { return Real(v)->xDelete(Real(v), n, s); };
    vfs_.xAccess = [](sqlite3_vfs* v, const char* n, int f, int* o) { return Real(v)->xAccess(Real(v), n, f, o); };
    vfs_.xFullPathname = [](sqlite3_vfs* v, const char* n, int s, char* o) {
      return Real(v)->xFullPathname(Real(v), n, s, o);
    };
    vfs_.xDlOpen = [](sqlite3_vfs* v, const char* n) { return Real(v)->xDlOpen(Real(v), n); };
    vfs_.xDlError = [](sqlite3_vfs* v, int n, char* o) { Real(v)->xDlError(Real(v), n, o); };
    vfs_.xDlSym = [](sqlite3_vfs* v, void* h, const char* s) { return Real(v)->xDlSym(Real(v), h, s); };
    vfs_.xDlClose = [](sqlite3_vfs* v, void* h) { Real(v)->xDlClose(Real(v), h); };
    vfs_.xRandomness = [](sqlite3_vfs* v, int n, char* o) { return Real(v)->xRandomness(Real(v), n, o); };
    vfs_.xSleep = [](sqlite3_vfs* v, int us) { return Real(v)->xSleep(Real(v), us); };
    vfs_.xCurrentTime = [](sqlite3_vfs* v, double* t) { return Real(v)->xCurrentTime(Real(v), t); };
    vfs_.xGetLastError = [](sqlite3_vfs* v, int n, char* o) { return Real(v)->xGetLastError(Real(v), n, o); };
    vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* t) {
      return Real(v)->iVersion >= 2 ? Real(v)->xCurrentTimeInt64(Real(v), t) : SQLITE_ERROR;
    };
    sqlite3_vfs_register(&vfs_, 0);
  }
  ~FileLayer() { sqlite3_vfs_unregister(&vfs_); }
  FileLayer(const FileLayer&) = delete;
  FileLayer& operator=(const FileLayer&) = delete;

  const char* name() const { return name_.c_str(); }
  std::atomic<int> fault{0};
  std::function<void()> beforeWrite;
  // What the system said when a write last failed for real (0: it did not, or the failure was injected).
  int lastErrno = 0;

 private:
  struct File {
    sqlite3_file base;
    FileLayer* layer;
    // SQLite's own file follows this header in the same allocation.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static sqlite3_vfs* Real(sqlite3_vfs* vfs) { return static_cast<FileLayer*>(vfs->pAppData)->real_; }
  static File* Of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }
  static sqlite3_file* R(sqlite3_file* file) { return Of(file)->real(); }
  // An injected fault, else the real call's result with the system's reason kept.
  template <typename Call>
  static int Guard(sqlite3_file* file, Call call) {
    FileLayer* layer = Of(file)->layer;
    if (int code = layer->fault.load()) {
      layer->lastErrno = 0;
      return code;
    }
    errno = 0;
    const int rc = call(R(file));
    if (rc != SQLITE_OK) layer->lastErrno = errno;
    return rc;
  }

  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    File* f = Of(file);
    f->layer = static_cast<FileLayer*>(vfs->pAppData);
    f->real()->pMethods = nullptr;
    const int rc = Real(vfs)->xOpen(Real(vfs), name, f->real(), flags, outFlags);
    // SQLite closes a file whose methods are set even when the open failed.
    f->base.pMethods = f->real()->pMethods ? &kMethods : nullptr;
    return rc;
  }

  static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    if (Of(file)->layer->beforeWrite) Of(file)->layer->beforeWrite();
    return Guard(file, [&](sqlite3_file* f) { return f->pMethods->xWrite(f, data, amount, offset); });
  }
  static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return Guard(file, [&](sqlite3_file* f) { return f->pMethods->xTruncate(f, size); });
  }
  static int Sync(sqlite3_file* file, int flags) {
    return Guard(file, [&](sqlite3_file* f) { return f->pMethods->xSync(f, flags); });
  }

  static const sqlite3_io_methods kMethods;
  sqlite3_vfs* real_;
  sqlite3_vfs vfs_{};
  std::string name_;
};

const sqlite3_io_methods SqlitePrefStore::FileLayer::kMethods = {
    3,
    [](sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); },
    [](sqlite3_file* f, void* d, int n, sqlite3_int64 o) { return R(f)->pMethods->xRead(R(f), d, n, o); },
    &FileLayer::Write,
    &FileLayer::Truncate,
    &FileLayer::Sync,
    [](sqlite3_file* f, sqlite3_int64* s) { return R(f)->pMethods->xFileSize(R(f), s); },
    [](sqlite3_file* f, int l) { return R(f)->pMethods->xLock(R(f), l); },
    [](sqlite3_file* f, int l) { return R(f)->pMethods->xUnlock(R(f), l); },
    [](sqlite3_file* f, int* o) { return R(f)->pMethods->xCheckReservedLock(R(f), o); },
    [](sqlite3_file* f, int op, void* a) { return R(f)->pMethods->xFileControl(R(f), op, a); },
    [](sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); },
    [](sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); },
    [](sqlite3_file* f, int p, int s, int e, void volatile** o) {
      return R(f)->pMethods->iVersion >= 2 ? R(f)->pMethods->xShmMap(R(f), p, s, e, o) : SQLITE_IOERR_SHMMAP;
    },
    [](sqlite3_file* f, int o, int n, int fl) {
      return R(f)->pMethods->iVersion >= 2 ? R(f)->pMethods->xShmLock(R(f), o, n, fl) : SQLITE_IOERR_SHMLOCK;
    },
    [](sqlite3_file* f) {
      if (R(f)->pMethods->iVersion >= 2) R(f)->pMethods->xShmBarrier(R(f));
    },
    [](sqlite3_file* f, int d) {
      return R(f)->pMethods->iVersion >= 2 ? R(f)->pMethods->xShmUnmap(R(f), d) : SQLITE_OK;
    },
    [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
      if (R(f)->pMethods->iVersion >= 3) return R(f)->pMethods->xFetch(R(f), o, n, p);
      *p = nullptr;
      return SQLITE_OK;
    },
    [](sqlite3_file* f, sqlite3_int64 o, void* p) {
      return R(f)->pMethods->iVersion >= 3 ? R(f)->pMethods->xUnfetch(R(f), o, p) : SQLITE_OK;
    },
};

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

SqlitePrefStore::SqlitePrefStore(std::string path) : path_(std::move(path)), files_(std::make_unique<FileLayer>()) {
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
  if (db_) sqlite3_close_v2(db_);  // also when a statement is still being unwound
}

void SqlitePrefStore::InjectFault(int sqliteCode) { files_->fault = sqliteCode; }
void SqlitePrefStore::OnFileWrite(std::function<void()> hook) { files_->beforeWrite = std::move(hook); }

void SqlitePrefStore::Fail(const std::string& what, Leftovers leftovers) {
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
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
      } else if (name != "sqlite_autoindex_prefs_1") {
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
  const int rc = Exec(db_, "PRAGMA journal_mode=WAL");
  if (rc != SQLITE_OK) Fail(rc);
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
  files_->lastErrno = 0;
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
  if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
  if (rc != SQLITE_OK) {
    // A failed write may already have ended the transaction; roll back what is left of it.
    const int systemErrno = files_->lastErrno;
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    return "progress is not being saved: " + WriteReason(rc, systemErrno);
  }
  return {};
}

}  // namespace platform
