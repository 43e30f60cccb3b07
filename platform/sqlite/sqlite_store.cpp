#include "platform/sqlite/sqlite_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "platform/sqlite/store_journal.h"

namespace platform {

namespace {

// "LIFS": marks a file as a lifesim store, so another program's database is never taken for ours.
constexpr int kApplicationId = 0x4C494653;
// Where the header of a store keeps the mark above, and its user version. The
// user version holds two numbers: the schema version (kSchemaVersion) in its
// low byte, and the store's own identity in the 23 bits above it.
constexpr std::size_t kApplicationIdOffset = 68;
constexpr std::size_t kUserVersionOffset = 60;
constexpr int kSchemaVersionBits = 8;
constexpr std::uint32_t kIdentityMask = 0x7fffff;

std::uint32_t IdentityIn(std::uint32_t userVersion) { return (userVersion >> kSchemaVersionBits) & kIdentityMask; }

// The journal is folded into the main file when the game is idle and it holds
// this many pages, and at the latest, on the way of a commit, when it holds
// kCheckpointPages: a few hundred events. After a checkpoint the journal's
// file is cut back to kJournalBytes, so it never keeps much more than the data.
constexpr int kIdleCheckpointPages = 64;
constexpr int kCheckpointPages = 256;
constexpr int kJournalBytes = 1 << 20;
// A checkpoint that fails this many times in a row is told to the player.
constexpr int kCheckpointTries = 3;
// While the game is idle, commits are made durable at most this often.
constexpr double kSyncSeconds = 1.0;

std::string Reason(int code) {
  switch (code & 0xff) {
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_READONLY: return "the file cannot be written (it is read-only)";
    case SQLITE_IOERR: return "the disk reported an input/output error";
    case SQLITE_CANTOPEN: return "the file cannot be opened or created there";
    case SQLITE_PERM: return "permission to write the file is denied";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "another running game is using it";
    case SQLITE_NOTADB: return "it is not a lifesim store (not a database)";
    case SQLITE_CORRUPT: return "the file is damaged";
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

SqlitePrefStore::SqlitePrefStore(std::string path, Check check)
    : path_(std::move(path)), files_(std::make_unique<SqliteFiles>()), checkLater_(check == Check::Later) {
  // An empty name would give SQLite's private temporary database, which
  // would take every save and keep none.
  if (path_.empty()) throw StoreError("cannot use the store: no file was named");
  std::error_code ec;
  openPath_ = std::filesystem::absolute(path_, ec).string();
  if (ec) Fail("its place cannot be found: " + ec.message());
  walExisted_ = std::filesystem::exists(openPath_ + "-wal", ec);
  Claim();
  Resolve();
  CheckFileHeader();
  CheckJournal();
  Open();
  Load();
}

SqlitePrefStore::~SqlitePrefStore() {
  sqlite3_finalize(upsert_);
  FinalizeHistory();
  // Closing folds the journal into the main file, syncs it and removes the
  // journal; a file the check refused is closed with nothing folded in.
  if (db_) sqlite3_close_v2(db_);  // also when a statement is still being unwound
  if (!checkFailure_.empty()) RemoveWhatOpeningMade();
  if (lockFd_ >= 0) ::close(lockFd_);
}

void SqlitePrefStore::InjectFault(int sqliteCode) { files_->InjectFault(sqliteCode); }
void SqlitePrefStore::OnFileWrite(std::function<void()> hook) { files_->OnWrite(std::move(hook)); }

std::string SqlitePrefStore::Beside(const char* suffix) const { return (linked_ ? openPath_ : path_) + suffix; }

std::string SqlitePrefStore::StartAfresh() const {
  return "; the file and its journal were left as they are: to begin afresh, move away " + Beside("") +
         " together with " + Beside("-wal") + " and " + Beside("-shm") +
         " beside it (where they are), or start with --store and another file";
}

// Takes away only what opening the store itself made, while the file is
// still held so that no other game can have begun to use them: an empty file
// where there was none, and the empty journal SQLite opens beside the store.
void SqlitePrefStore::RemoveWhatOpeningMade() {
  std::error_code ec;
  const std::string wal = openPath_ + "-wal";
  if (!walExisted_ && std::filesystem::exists(wal, ec) && std::filesystem::file_size(wal, ec) == 0) {
    std::filesystem::remove(wal, ec);
  }
  // Only a file this attempt made, never the link that led to it.
  if (!fileExisted_ && std::filesystem::is_regular_file(std::filesystem::symlink_status(openPath_, ec)) &&
      std::filesystem::file_size(openPath_, ec) == 0) {
    std::filesystem::remove(openPath_, ec);
  }
}

void SqlitePrefStore::Fail(const std::string& what, Leftovers leftovers) {
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  FinalizeHistory();
  if (leftovers == Leftovers::Remove) RemoveWhatOpeningMade();
  if (db_) sqlite3_close_v2(db_);  // also when a statement is still being unwound
  db_ = nullptr;
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
  throw StoreError("cannot use the store " + path_ + (linked_ ? " (a link to " + openPath_ + ")" : "") + ": " + what);
}

void SqlitePrefStore::Fail(int sqliteCode) {
  // A file another game holds may have journals that game has just made: never touch them.
  const int primary = sqliteCode & 0xff;
  const bool held = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
  const bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
  std::string why = Reason(sqliteCode);
  // A file that may be written, in a folder that may not: it is the journal
  // beside the store that cannot be made.
  const bool refused = primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
                       primary == SQLITE_IOERR;
  const std::string folder = std::filesystem::path(openPath_).parent_path().string();
  if (refused && fileExisted_ && ::access(openPath_.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK | X_OK) != 0) {
    why = "the folder " + folder + " cannot be written, so the journal that keeps progress beside the store cannot " +
          "be made there: make the folder writable, or move the store to a folder that is and start with --store " +
          "and its new place";
  }
  Fail(why + (damaged ? StartAfresh() : ""), held ? Leftovers::Keep : Leftovers::Remove);
}

// Where a chain of links at `path` ends (`path` itself when it is no link).
std::string SqlitePrefStore::LinkedPlace(const std::string& path) {
  std::filesystem::path place = path;
  std::error_code ec;
  for (int links = 0; links < 40 && std::filesystem::is_symlink(std::filesystem::symlink_status(place, ec)); ++links) {
    const std::filesystem::path target = std::filesystem::read_symlink(place, ec);
    if (ec) break;
    place = (target.is_absolute() ? target : place.parent_path() / target).lexically_normal();
  }
  return place.string();
}

// Takes the store for this game before anything else looks at it: of two
// games started at the same moment, exactly one gets it and the other is
// refused at once. SQLite's own locks cannot promise that, since both games
// may read the file before either asks to write. The lock is the system's
// lock on the open file (flock), which is apart from SQLite's locks and goes
// when the game ends, however it ends. A new store's file is made here.
void SqlitePrefStore::Claim() {
  const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;  // a pipe in the store's place must not block the open
  int fd = ::open(openPath_.c_str(), flags);
  fileExisted_ = fd >= 0;
  if (fd < 0 && errno == ENOENT) {
    std::error_code ec;
    // A link to a save not made yet (in a synced folder, say): the save is made where it leads.
    const std::string place = LinkedPlace(openPath_);
    if (place == openPath_) {
      const auto parent = std::filesystem::path(openPath_).parent_path();
      std::filesystem::create_directories(parent, ec);
      if (ec) Fail("cannot create the folder " + parent.string() + ": " + ec.message());
    }
    fd = ::open(place.c_str(), flags | O_CREAT | O_EXCL, 0666);
    if (fd < 0 && errno == EEXIST) {  // another game made it first
      fd = ::open(openPath_.c_str(), flags);
      fileExisted_ = fd >= 0;
    }
  }
  if (fd < 0) Fail(Reason(SQLITE_CANTOPEN) + " (" + std::strerror(errno) + ")", Leftovers::Keep);
  lockFd_ = fd;
  struct stat info {};
  if (::fstat(fd, &info) != 0) Fail(std::string("the file cannot be read: ") + std::strerror(errno));
  if (S_ISDIR(info.st_mode)) Fail("it is a folder, not a file");
  if (!S_ISREG(info.st_mode)) Fail("it is not a regular file");
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) Fail(SQLITE_BUSY);
}

// The store's real place, once the file is held: SQLite follows links to the
// file, or to a folder on its way, and keeps its journal beside the file the
// links lead to, so that place alone is checked, cleaned up and opened. The
// place found must be the very file that is held: a link changed meanwhile
// is refused rather than guessed at.
void SqlitePrefStore::Resolve() {
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::canonical(openPath_, ec);
  if (ec) Fail("the place it leads to cannot be found: " + ec.message(), Leftovers::Keep);
  struct stat held {}, found {};
  if (::fstat(lockFd_, &held) != 0 || ::stat(real.c_str(), &found) != 0 || held.st_dev != found.st_dev ||
      held.st_ino != found.st_ino) {
    Fail("it was moved or relinked while the game opened it; start the game again", Leftovers::Keep);
  }
  linked_ = real != std::filesystem::path(openPath_).lexically_normal();
  openPath_ = real.string();
  walExisted_ = std::filesystem::exists(openPath_ + "-wal", ec);
}

// Looks at the first bytes of an existing file before SQLite touches it, so
// that SQLite never opens another program's database or a stranger's file
// (a plain read-only open would already leave journal files beside it).
void SqlitePrefStore::CheckFileHeader() {
  std::error_code ec;
  const auto size = std::filesystem::file_size(openPath_, ec);
  if (ec) Fail("the file cannot be read: " + ec.message());
  fileEmpty_ = size == 0;
  storeBytes_ = size;
  if (size == 0) return;  // an empty file is a new store

  std::array<char, 100> header{};
  std::ifstream in(openPath_, std::ios::binary);
  in.read(header.data(), header.size());
  const auto got = static_cast<std::size_t>(in.gcount());
  if (in.bad() || (got < header.size() && got < size)) Fail("the file cannot be read");
  static const char kMagic[16] = "SQLite format 3";
  if (std::memcmp(header.data(), kMagic, std::min<std::size_t>(got, sizeof kMagic)) != 0) {
    Fail(SQLITE_NOTADB);
  }
  if (got < header.size()) Fail("the file is damaged (it is cut short)" + StartAfresh());
  const std::string text(header.data(), header.size());
  if (HeaderNumber(text, kApplicationIdOffset) != static_cast<std::uint32_t>(kApplicationId)) {
    Fail("it is another program's database, not a lifesim store" + StartAfresh());
  }
  fileIdentity_ = IdentityIn(HeaderNumber(text, kUserVersionOffset));
}

// Checks the journal beside the store before SQLite may play it back into
// the store: SQLite takes any journal it finds for the store's own, plays
// back another store's journal without a word, and throws away one it cannot
// read or one beside a missing store. The journal's first event always
// writes the store's first page, whose header carries the store's identity,
// so a journal shows which store it belongs to.
void SqlitePrefStore::CheckJournal() {
  const std::string wal = Beside("-wal");
  // Every copy of the store's first page in the journal must carry this store's mark and identity.
  const auto belongs = [this](const std::string& header) {
    return HeaderNumber(header, kApplicationIdOffset) == static_cast<std::uint32_t>(kApplicationId) &&
           (fileIdentity_ == 0 || IdentityIn(HeaderNumber(header, kUserVersionOffset)) == fileIdentity_);
  };
  const JournalContent journal = ReadJournal(openPath_ + "-wal", storeBytes_, belongs);
  using State = JournalContent::State;
  if (journal.state == State::Absent || journal.state == State::Empty) return;
  if (journal.state == State::Unreadable) Fail("its journal " + wal + " cannot be read: " + journal.why + StartAfresh());
  if (journal.state == State::Damaged) Fail("its journal " + wal + " is damaged: " + journal.why + StartAfresh());
  if (fileEmpty_) {
    Fail("the journal " + wal + " beside it holds saved progress, but the store file itself is " +
         (fileExisted_ ? "empty" : "missing") +
         "; both were left as they are: put the store file back beside its journal, or move the journal away " +
         "too, or start with --store and another file, to begin afresh");
  }
  // A store older than identities cannot tell.
  const bool ours = (fileIdentity_ == 0 || journal.firstEventHasHeaderPage) && journal.headerPagesPass;
  if (!ours) Fail("its journal " + wal + " belongs to another store, not to this one" + StartAfresh());
}

void SqlitePrefStore::Open() {
  int rc = sqlite3_open_v2(openPath_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, files_->name());
  if (rc != SQLITE_OK) Fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  // SQLite falls back to reading when it may not write; a game that cannot save must not start.
  if (sqlite3_db_readonly(db_, "main") == 1) Fail(SQLITE_READONLY);
  // Until the file is known to be ours, closing must not fold a leftover journal into it.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Exclusive locking keeps SQLite's shared-memory index in this process, so no -shm file is made.
  rc = Exec(db_, "PRAGMA locking_mode=EXCLUSIVE");
  if (rc != SQLITE_OK) Fail(rc);
  Validate();
  for (const std::string& sql : {std::string("PRAGMA synchronous=NORMAL"),
                                 "PRAGMA journal_size_limit=" + std::to_string(kJournalBytes)}) {
    if ((rc = Exec(db_, sql.c_str())) != SQLITE_OK) Fail(rc);
  }
  // Until the check is done, closing must not fold the journal in either.
  if (!checkPending_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  // The store decides when to fold the journal in (see kCheckpointPages); the hook replaces SQLite's own rule.
  sqlite3_wal_hook(
      db_,
      [](void* self, sqlite3*, const char*, int pages) {
        static_cast<SqlitePrefStore*>(self)->journalPages_ = pages;
        return SQLITE_OK;
      },
      this);
  rc = sqlite3_prepare_v3(db_,
                          "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                          "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                          -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc != SQLITE_OK) Fail(rc);
  PrepareHistory();
  if (identity_ == 0) GiveIdentity();
  // What a journal left by a game that was stopped holds goes into the main
  // file at once, or once the file is found sound.
  if (!checkPending_) Checkpoint();
}

// Reads the file through the connection that will keep it: a second game
// fails here at once, and nothing is written until the file proves ours.
void SqlitePrefStore::Validate() {
  const auto checkNow = [this] {
    std::string verdict;
    if (const int rc = QuickCheck(verdict); rc != SQLITE_OK) Fail(rc);
    if (verdict != "ok") Fail("the file is damaged (" + verdict + ")" + StartAfresh());
  };
  if (!checkLater_) checkNow();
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
    Fail("it is another program's database, not a lifesim store" + StartAfresh());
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
    Fail("it holds what lifesim does not know (" + list + ")" + StartAfresh());
  }
  if (!hasPrefs) Fail("the file is damaged (its prefs table is missing)" + StartAfresh());
  Statement shape;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &shape.stmt, nullptr) != SQLITE_OK) {
    Fail("the file is damaged (its prefs table is not laid out as lifesim's)" + StartAfresh());
  }
  const int version = SchemaVersion();
  CheckSchemaVersion(version);
  identity_ = IdentityIn(static_cast<std::uint32_t>(pragmaInt("PRAGMA user_version")));
  // The check waits only for a file that opening does not write to.
  if (checkLater_) {
    if (version < kSchemaVersion || identity_ == 0) {
      checkNow();
    } else {
      checkPending_ = true;
    }
  }
  const int rc = Exec(db_, "PRAGMA journal_mode=WAL");
  if (rc != SQLITE_OK) Fail(rc);
  if (version < kSchemaVersion) UpgradeSchema(version);
}

// A new store: the table and the mark are written in one plain transaction
// first, so the file carries the mark on disk before the WAL journal takes over.
void SqlitePrefStore::Create() {
  static_assert(kApplicationId == 1279870547);
  identity_ = NewIdentity();
  for (const std::string& sql : {std::string("BEGIN EXCLUSIVE"), std::string("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value)"),
                                 std::string("PRAGMA application_id=1279870547"), UserVersionSql(0),
                                 std::string("COMMIT"), std::string("PRAGMA journal_mode=WAL")}) {
    const int rc = Exec(db_, sql.c_str());
    if (rc != SQLITE_OK) Fail(rc);
  }
  UpgradeSchema(0);
}

// The store's identity: a random number in the header of its first page (in
// the user version, beside the schema version), so that a journal, whose
// first event always writes that page, can be matched with its store. Zero is
// a store made before stores had one.
std::uint32_t SqlitePrefStore::NewIdentity() {
  std::random_device random;
  std::uint32_t identity = 0;
  while (identity == 0) identity = static_cast<std::uint32_t>(random()) & kIdentityMask;
  return identity;
}

std::string SqlitePrefStore::UserVersionSql(int schemaVersion) const {
  return "PRAGMA user_version=" + std::to_string((identity_ << kSchemaVersionBits) | static_cast<std::uint32_t>(schemaVersion));
}

// A store made before stores had an identity gets one the first time it opens.
void SqlitePrefStore::GiveIdentity() {
  identity_ = NewIdentity();
  const int rc = Exec(db_, UserVersionSql(kSchemaVersion).c_str());
  if (rc != SQLITE_OK) Fail(rc);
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
  try {
    FinishCheck();
  } catch (const StoreError& e) {
    return std::string("progress is not being saved: ") + e.what();
  }
  files_->ClearLastErrno();
  int rc = Exec(db_, "BEGIN IMMEDIATE");
  // The first event of a new journal writes the store's first page, which carries its identity.
  if (rc == SQLITE_OK && journalFresh_) rc = Exec(db_, UserVersionSql(kSchemaVersion).c_str());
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
  journalFresh_ = false;
  unsynced_ = true;
  if (journalPages_ >= kCheckpointPages) Checkpoint();
  return {};
}

// Folds the journal into the main file. SQLite syncs the journal before and
// the main file after, so everything committed so far is then on the disk.
// A checkpoint that fails is tried again later; the journal still holds it all.
void SqlitePrefStore::Checkpoint() {
  int pages = 0, copied = 0;
  files_->ClearLastErrno();
  const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, &pages, &copied);
  if (rc != SQLITE_OK) {
    // Every commit is still in the journal, but the journal grows at every
    // event and is played back at every start until it can be folded in.
    ++checkpointFailures_;
    Trouble("progress is saved, but its journal " + Beside("-wal") + " cannot be folded into " + Beside("") + ": " +
                WriteReason(rc, files_->lastErrno()) + "; the journal grows until it can be",
            checkpointFailures_ == kCheckpointTries);
    return;
  }
  if (checkpointFailures_ > 0) Trouble("the journal " + Beside("-wal") + " is folded into the store again", false);
  checkpointFailures_ = 0;
  unsynced_ = false;
  // All of it copied: the next commit begins the journal again from its start.
  if (copied == pages) {
    journalFresh_ = true;
    journalPages_ = 0;
  }
}

// Makes the commits in the journal durable without folding them in: one sync of the journal's file.
void SqlitePrefStore::SyncJournal() {
  sqlite3_file* journal = nullptr;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) != SQLITE_OK || !journal ||
      !journal->pMethods) {
    return;
  }
  if (journal->pMethods->xSync(journal, SQLITE_SYNC_NORMAL) == SQLITE_OK) unsynced_ = false;
}

double SqlitePrefStore::Idle(double now) {
  if (!unsynced_) return -1;
  if (now < nextSync_) return nextSync_ - now;
  nextSync_ = now + kSyncSeconds;
  if (journalPages_ >= kIdleCheckpointPages) Checkpoint();
  // Also when folding the journal in failed: what it holds is then made durable where it is.
  if (unsynced_) SyncJournal();
  return unsynced_ ? kSyncSeconds : -1;
}

}  // namespace platform
