#pragma once
// Helpers for the tests of the SQLite store on real files: a fresh folder
// per test, plain SQLite as another program would use it, the immutable flag
// that stops writes even for root, and child processes to kill.
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "platform/sqlite/sqlite_store.h"

namespace store_test {

namespace fs = std::filesystem;
using platform::PrefValue;
using platform::SqlitePrefStore;
using platform::StoreError;

inline std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs SQL on a file with plain SQLite, as another program would.
inline void RawSql(const fs::path& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The first column of the first row of a query, read with plain SQLite.
inline long long RawInt(const fs::path& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_stmt* stmt = nullptr;
  long long value = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
    value = sqlite3_column_int64(stmt, 0);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return value;
}

// Sets or clears the immutable flag, which stops writes even for root.
inline bool SetImmutable(const fs::path& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

// A child process that talks to the test through two pipes.
class Child {
 public:
  // `body` runs in the child; its result is the child's exit status.
  explicit Child(const std::function<int(Child&)>& body) {
    int up[2], down[2];
    if (::pipe(up) != 0 || ::pipe(down) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(up[0]);
      ::close(down[1]);
      fromOther_ = down[0];
      toOther_ = up[1];
      int status = 100;
      try {
        status = body(*this);
      } catch (...) {
        status = 101;
      }
      ::_exit(status);
    }
    ::close(up[1]);
    ::close(down[0]);
    fromOther_ = up[0];
    toOther_ = down[1];
  }
  ~Child() {
    if (pid_ > 0 && !reaped_) Kill();
    ::close(fromOther_);
    ::close(toOther_);
  }
  void Send(const std::string& line) {
    const std::string text = line + "\n";
    if (::write(toOther_, text.data(), text.size()) < 0) std::abort();
  }
  // The next line from the other side; empty when it is gone.
  std::string Receive() {
    std::string line;
    char c;
    while (::read(fromOther_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  // In the child: waits until the test kills it (or goes away).
  [[noreturn]] void Block() {
    char c;
    while (::read(fromOther_, &c, 1) == 1) {
    }
    ::_exit(102);
  }
  int Kill() {
    ::kill(pid_, SIGKILL);
    return Wait();
  }
  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  int fromOther_ = -1, toOther_ = -1;
  bool reaped_ = false;
};

class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lifesim-store-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "lifesim.db").string();
  }
  void TearDown() override {
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) SetImmutable(entry.path(), false);
    SetImmutable(dir_, false);
    fs::remove_all(dir_);
  }
  bool Beside(const std::string& suffix) const { return fs::exists(path_ + suffix); }
  std::map<std::string, PrefValue> Reopen() const { return SqlitePrefStore(path_).Values(); }

  fs::path dir_;
  std::string path_;
};


// A healthy store of `keys` text values of 100 bytes, closed.
inline void MakeStore(const std::string& path, int keys) {
  SqlitePrefStore store(path);
  for (int i = 0; i < keys; ++i) store.SetString("Key" + std::to_string(i), std::string(100, 'x'));
  if (!store.Commit().ok) std::abort();
}

// Overwrites 64 bytes at `offset` with rubbish.
inline void Smash(const std::string& path, long long offset) {
  std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(offset);
  f << std::string(64, '\x5a');
}

}  // namespace store_test
