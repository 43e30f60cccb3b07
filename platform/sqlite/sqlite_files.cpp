#include "platform/sqlite/sqlite_files.h"

#include <sqlite3.h>

#include <cerrno>
#include <fstream>

namespace platform {

namespace {

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::string content(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(content.data(), static_cast<std::streamsize>(content.size()));
  content.resize(static_cast<std::size_t>(in.gcount()));
  return content;
}

// SQLite's own file layer. Before SQLite is first used in the process, it is
// told to take the pages of its cache one by one as they are read: by
// default every database opened sets aside room for twenty pages at once,
// more than a whole store, and more memory than the store ever reads.
sqlite3_vfs* SystemFiles() {
  static const int configured = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
  static_cast<void>(configured);
  return sqlite3_vfs_find(nullptr);
}

}  // namespace

// What SQLite calls: each file is SQLite's own, with the layer's header in front of it.
struct SqliteFileMethods {
  struct File {
    sqlite3_file base;
    SqliteFiles* layer;
    const char* path;  // SQLite keeps the name valid until the file is closed; null for temporary files
    // SQLite's own file follows this header in the same allocation.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static sqlite3_vfs* Real(sqlite3_vfs* vfs) { return static_cast<SqliteFiles*>(vfs->pAppData)->real_; }
  static File* Of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }
  static sqlite3_file* R(sqlite3_file* file) { return Of(file)->real(); }

  // An injected fault, else the real call's result with the system's reason kept.
  template <typename Call>
  static int Guard(sqlite3_file* file, Call call) {
    SqliteFiles* layer = Of(file)->layer;
    const char* path = Of(file)->path;
    const int code = layer->fault_.load();
    if (code && (layer->faultFile_.empty() || (path && layer->faultFile_ == path))) {
      layer->lastErrno_ = 0;
      return code;
    }
    errno = 0;
    const int rc = call(R(file));
    if (rc != SQLITE_OK) layer->lastErrno_ = errno;
    return rc;
  }

  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    File* f = Of(file);
    f->layer = static_cast<SqliteFiles*>(vfs->pAppData);
    f->path = name;
    f->real()->pMethods = nullptr;
    const int rc = Real(vfs)->xOpen(Real(vfs), name, f->real(), flags, outFlags);
    // SQLite closes a file whose methods are set even when the open failed.
    f->base.pMethods = f->real()->pMethods ? &kMethods : nullptr;
    // What a file holds when it is opened is taken to be on the disk already.
    if (rc == SQLITE_OK && name) {
      f->layer->opened_.insert(name);
      if (f->layer->durable_ && !f->layer->durableContent_.count(name)) f->layer->durableContent_[name] = ReadFile(name);
    }
    return rc;
  }

  static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    if (Of(file)->layer->beforeWrite_) Of(file)->layer->beforeWrite_();
    return Guard(file, [&](sqlite3_file* f) { return f->pMethods->xWrite(f, data, amount, offset); });
  }
  static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return Guard(file, [&](sqlite3_file* f) { return f->pMethods->xTruncate(f, size); });
  }
  static int Sync(sqlite3_file* file, int flags) {
    // While power cuts are played, the disk is the layer's own record of what was synced: the real,
    // slow sync is left out.
    const bool played = Of(file)->layer->durable_;
    const int rc = Guard(file, [&](sqlite3_file* f) { return played ? SQLITE_OK : f->pMethods->xSync(f, flags); });
    if (rc == SQLITE_OK && Of(file)->path) Of(file)->layer->Synced(Of(file)->path);
    return rc;
  }

  static const sqlite3_io_methods kMethods;
};

const sqlite3_io_methods SqliteFileMethods::kMethods = {
    3,
    [](sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); },
    [](sqlite3_file* f, void* d, int n, sqlite3_int64 o) { return R(f)->pMethods->xRead(R(f), d, n, o); },
    &SqliteFileMethods::Write,
    &SqliteFileMethods::Truncate,
    &SqliteFileMethods::Sync,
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

SqliteFiles::SqliteFiles() : real_(SystemFiles()), vfs_(new sqlite3_vfs{}) {
  using M = SqliteFileMethods;
  static std::atomic<int> counter{0};
  name_ = "lifesim-" + std::to_string(++counter);
  vfs_->iVersion = 2;
  vfs_->szOsFile = static_cast<int>(sizeof(M::File)) + real_->szOsFile;
  vfs_->mxPathname = real_->mxPathname;
  vfs_->zName = name_.c_str();
  vfs_->pAppData = this;
  vfs_->xOpen = &M::Open;
  vfs_->xDelete = [](sqlite3_vfs* v, const char* n, int s) { return M::Real(v)->xDelete(M::Real(v), n, s); };
  vfs_->xAccess = [](sqlite3_vfs* v, const char* n, int f, int* o) {
    return M::Real(v)->xAccess(M::Real(v), n, f, o);
  };
  vfs_->xFullPathname = [](sqlite3_vfs* v, const char* n, int s, char* o) {
    return M::Real(v)->xFullPathname(M::Real(v), n, s, o);
  };
  vfs_->xDlOpen = [](sqlite3_vfs* v, const char* n) { return M::Real(v)->xDlOpen(M::Real(v), n); };
  vfs_->xDlError = [](sqlite3_vfs* v, int n, char* o) { M::Real(v)->xDlError(M::Real(v), n, o); };
  vfs_->xDlSym = [](sqlite3_vfs* v, void* h, const char* s) { return M::Real(v)->xDlSym(M::Real(v), h, s); };
  vfs_->xDlClose = [](sqlite3_vfs* v, void* h) { M::Real(v)->xDlClose(M::Real(v), h); };
  vfs_->xRandomness = [](sqlite3_vfs* v, int n, char* o) { return M::Real(v)->xRandomness(M::Real(v), n, o); };
  vfs_->xSleep = [](sqlite3_vfs* v, int us) { return M::Real(v)->xSleep(M::Real(v), us); };
  vfs_->xCurrentTime = [](sqlite3_vfs* v, double* t) { return M::Real(v)->xCurrentTime(M::Real(v), t); };
  vfs_->xGetLastError = [](sqlite3_vfs* v, int n, char* o) { return M::Real(v)->xGetLastError(M::Real(v), n, o); };
  vfs_->xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* t) {
    return M::Real(v)->iVersion >= 2 ? M::Real(v)->xCurrentTimeInt64(M::Real(v), t) : SQLITE_ERROR;
  };
  sqlite3_vfs_register(vfs_, 0);
}

SqliteFiles::~SqliteFiles() {
  sqlite3_vfs_unregister(vfs_);
  delete vfs_;
}

void SqliteFiles::Synced(const std::string& path) {
  ++syncs_;
  if (durable_) durableContent_[path] = ReadFile(path.c_str());
  if (afterSync_) afterSync_();
}

void SqliteFiles::RememberDurableContent() {
  durable_ = true;
  for (const auto& path : opened_) durableContent_[path] = ReadFile(path.c_str());
}

void SqliteFiles::CutPower() const {
  for (const auto& [path, content] : durableContent_) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
  }
}

}  // namespace platform
