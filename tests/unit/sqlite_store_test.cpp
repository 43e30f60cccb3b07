// The SQLite store on real files: values survive in a plain table and
// round-trip exactly, and a file that is not a healthy lifesim store, or a
// place that cannot be written, is refused by name and left as it was.
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <random>
#include <set>

#include "tests/unit/store_files.h"

namespace {

using namespace store_test;

// Drives SqlitePrefStore against real files in a fresh folder for each test, mostly by writing
// through one store, letting it close, and reading back through another, so what is compared comes
// from disk. Refusals run through a table of bad files: each entry builds its file, and
// BadFileTest opens it in both check modes and compares the bytes and the side files with a
// snapshot taken before. Smaller tests cover the deferred check, letting go of a refused file,
// places that cannot be written and names special to SQLite. Stores sit in inner scopes where the
// next step needs them closed.
TEST_F(SqliteStoreTest, ValuesSurviveReopeningInAPlainTable) {
  {
    SqlitePrefStore store(path_);
    EXPECT_TRUE(store.Values().empty());
    store.SetInt("Cash", 5);
    store.SetString("Name", "Ada");
    store.SetInt("Lodging0", 1);
    ASSERT_TRUE(store.Commit().ok);
  }
  const std::map<std::string, PrefValue> expected{{"Cash", 5}, {"Lodging0", 1}, {"Name", std::string("Ada")}};
  // Reopen closes its own store before it returns, so the side files looked for below belong to no
  // open connection.
  EXPECT_EQ(Reopen(), expected);
  // Closed cleanly, the store is one file that any SQLite tool reads alone.
  EXPECT_FALSE(Beside("-wal"));
  EXPECT_FALSE(Beside("-shm"));

  // The skip comes after the checks that need no outside tool, so those still count on a machine
  // without the command.
  if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no sqlite3 command on PATH";
  FILE* pipe = ::popen(("sqlite3 '" + path_ + "' 'select * from prefs'").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  // The query has no ORDER BY, so a set keeps row order out of the comparison; fgets leaves the
  // newline on each line.
  std::set<std::string> lines;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) lines.insert(std::string(buffer));
  EXPECT_EQ(::pclose(pipe), 0);
  EXPECT_EQ(lines, (std::set<std::string>{"Cash|5\n", "Lodging0|1\n", "Name|Ada\n"}));
}

TEST_F(SqliteStoreTest, AnyIntAndOddStringsRoundTripExactly) {
  std::string longText;
  // 200000 bytes is more than SQLite's largest page, 65536, so this value has to be split over
  // several pages and joined again.
  for (int i = 0; i < 200000; ++i) longText += static_cast<char>('a' + i % 26);
  const std::map<std::string, PrefValue> values{
      {"Min", INT_MIN},
      {"MinPlusOne", INT_MIN + 1},
      {"MinusOne", -1},
      {"Zero", 0},
      {"Max", INT_MAX},
      {"Empty", std::string()},
      {"Long", longText},
      {"Quotes", std::string("it's \"quoted\" `twice`")},
      {"Injection", std::string("'; DROP TABLE prefs; --")},
      {"Unicode", std::string("Zoë ✓ 日本語 🙂")},
      {"Controls", std::string("line\nbreak\ttab\r\x01\x7f")},
      {"Numeric", std::string("123")},
      {"'; DROP TABLE prefs; --", 7},
      {"key with spaces and % and _", std::string("?1 ?2 :name @x $y")},
      {"", std::string("the empty key")},
  };
  {
    SqlitePrefStore store(path_);
    for (const auto& [key, value] : values) {
      // The type held by the variant picks the setter, so 123 as text goes in through SetString
      // and must not come back as an int.
      if (const int* i = std::get_if<int>(&value)) {
        store.SetInt(key, *i);
      } else {
        store.SetString(key, std::get<std::string>(value));
      }
    }
    ASSERT_TRUE(store.Commit().ok);
  }
  SqlitePrefStore store(path_);
  // Comparing whole maps checks the type of each value as well as its content, and catches keys
  // lost or added.
  EXPECT_EQ(store.Values(), values);
  EXPECT_EQ(store.GetInt("Numeric", -5), -5) << "a string that looks like a number stays a string";
}

TEST_F(SqliteStoreTest, ValuesEditedByHandLoadWithoutSurprises) {
  {
    SqlitePrefStore store(path_);
    // A committed and closed store leaves a prefs table on disk for the raw INSERT below to write
    // to.
    store.SetInt("Seed", 0);
    ASSERT_TRUE(store.Commit().ok);
  }
  RawSql(path_,
         "INSERT INTO prefs VALUES ('Huge', 99999999999), ('Tiny', -99999999999), ('Real', 1.5), "
         "('Null', NULL), ('Blob', x'610062');");
  SqlitePrefStore store(path_);
  // Out of range values stop at the nearest int. Merely keeping the low 32 bits of 99999999999
  // would give 1215752191, a believable but wrong amount.
  EXPECT_EQ(store.GetInt("Huge", 0), INT_MAX);
  EXPECT_EQ(store.GetInt("Tiny", 0), INT_MIN);
  // A real is not rounded to an int: 1.5 yields the fallback 9, not 1 or 2.
  EXPECT_EQ(store.GetInt("Real", 9), 9);
  // A NULL row still counts as a stored value, so the fallback x is not returned.
  EXPECT_EQ(store.GetString("Null", "x"), "");
  // The length 3 is needed: built from the literal alone, the expected string would end at the
  // zero byte and hold just "a".
  EXPECT_EQ(store.GetString("Blob", ""), std::string("a\0b", 3));
}

// Files that are not a healthy lifesim store are refused, named, and left exactly as they were.
struct BadFile {
  // Becomes the end of the gtest test name, so it must be unique here and free of spaces and
  // punctuation.
  const char* name;
  // Called with a path where nothing exists yet, once for each check mode, so it must build
  // everything it needs from scratch.
  std::function<void(const std::string& path)> make;
  // A piece of the refusal message that tells this kind of fault from the others.
  const char* says;
};

// WithParamInterface is used because the fixture already derives from testing::Test; TestWithParam
// would bring in a second Test base.
class BadFileTest : public SqliteStoreTest, public ::testing::WithParamInterface<BadFile> {
 protected:
  void ExpectRefused(SqlitePrefStore::Check check);
};

// Checked as the store opens, or later (as the window does, beside its first
// frame): refused all the same, and nothing written meanwhile.
TEST_P(BadFileTest, IsRefusedAndLeftUntouched) {
  for (const auto check : {SqlitePrefStore::Check::AtOpen, SqlitePrefStore::Check::Later}) {
    SCOPED_TRACE(check == SqlitePrefStore::Check::AtOpen ? "checked at opening" : "checked later");
    // Both rounds use the same path, so a side file left from the first would change what the
    // second finds.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path_ + suffix);
    ExpectRefused(check);
  }
}

// A refusal may come from the constructor or, when the check is deferred, from FinishCheck; one
// catch takes both. ADD_FAILURE does not return, so the comparisons after the catch run even if
// the store opened.
void BadFileTest::ExpectRefused(SqlitePrefStore::Check check) {
  GetParam().make(path_);
  // The snapshot is taken after make, since some entries leave journals of their own that must
  // also stay in place.
  const std::string before = ReadAll(path_);
  const bool walBefore = Beside("-wal"), shmBefore = Beside("-shm"), journalBefore = Beside("-journal");
  try {
    SqlitePrefStore store(path_, check);
    // A press made before the check is done waits for it, and is not saved.
    store.SetInt("Cash", 77);
    EXPECT_FALSE(store.Commit().ok);
    store.FinishCheck();
    ADD_FAILURE() << "the store opened";
  } catch (const StoreError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(path_), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().says), std::string::npos) << message;
    EXPECT_NE(message.find("move away " + path_ + " together with " + path_ + "-wal"), std::string::npos)
        << "the advice names the journal too: " << message;
  }
  EXPECT_EQ(fs::file_size(path_), before.size());
  // EXPECT_TRUE on the comparison keeps a mismatch from printing the whole binary file.
  EXPECT_TRUE(ReadAll(path_) == before) << "the file was changed";
  EXPECT_EQ(Beside("-wal"), walBefore);
  EXPECT_EQ(Beside("-shm"), shmBefore);
  EXPECT_EQ(Beside("-journal"), journalBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(
        BadFile{"TruncatedStore",
                [](const std::string& path) {
                  MakeStore(path, 400);
                  // Half the file plus 123 bytes ends inside a page: with 4096-byte pages, 40960
                  // bytes become 20603, five whole pages and 123 bytes of a sixth.
                  fs::resize_file(path, fs::file_size(path) / 2 + 123);
                },
                "damaged"},
        BadFile{"StoreCutInsideItsHeader",
                [](const std::string& path) {
                  MakeStore(path, 1);
                  // SQLite's header is 100 bytes. The first 60 keep its opening signature but lose
                  // the application id at 68, and the file must still be called damaged, not
                  // foreign.
                  fs::resize_file(path, 60);
                },
                "damaged"},
        BadFile{"StoreWithABrokenPage",
                [](const std::string& path) {
                  MakeStore(path, 400);
                  // With 4096-byte pages this hits the start of the second page and leaves the
                  // header on the first intact.
                  Smash(path, 4096);
                },
                "damaged"},
        BadFile{"StoreWithABrokenIndex",
                [](const std::string& path) {
                  // Loading reads only the table; the index breaks the saves later unless it is checked.
                  MakeStore(path, 400);
                  // This is the index SQLite makes by itself for the table's primary key, so its
                  // root page has to be looked up.
                  const long long root =
                      RawInt(path, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'");
                  // RawInt gives -1 when the query fails, and page 1 holds the schema, so a
                  // smaller number than 2 cannot be the index.
                  if (root < 2) std::abort();
                  // Pages count from 1, so page n starts at (n - 1) * page_size: root 3 with
                  // 4096-byte pages is offset 8192.
                  Smash(path, (root - 1) * RawInt(path, "PRAGMA page_size"));
                },
                "damaged"},
        BadFile{"RandomBytes",
                [](const std::string& path) {
                  // A fixed seed gives the same bytes in every run, so a failure can be repeated.
                  std::mt19937 random(7);
                  std::string bytes(8192, '\0');
                  for (char& b : bytes) b = static_cast<char>(random());
                  WriteAll(path, bytes);
                },
                "not a lifesim store"},
        BadFile{"TextFile", [](const std::string& path) { WriteAll(path, "Cash=5\nName=Ada\n"); },
                "not a lifesim store"},
        BadFile{"AnotherProgramsDatabase",
                [](const std::string& path) {
                  // Even reading a database in WAL mode can make SQLite create -wal and -shm
                  // beside it, which the side file checks would catch.
                  RawSql(path,
                         "PRAGMA journal_mode=WAL; CREATE TABLE contacts (name, phone);"
                         "INSERT INTO contacts VALUES ('Ada', '555');");
                },
                "another program's database"},
        BadFile{"AnotherProgramsDatabaseWithItsJournalsBeside",
                [](const std::string& path) {
                  RawSql(path, "PRAGMA journal_mode=WAL; CREATE TABLE contacts (name);");
                  Child running([&](Child& self) -> int {
                    sqlite3* db = nullptr;
                    sqlite3_open(path.c_str(), &db);
                    // sqlite3_open alone touches little; it is the query that makes the journals
                    // appear.
                    sqlite3_exec(db, "SELECT * FROM contacts", nullptr, nullptr, nullptr);
                    self.Send("open");
                    self.Block();
                  });
                  // Waits until the query has run; killed sooner, the child might leave no
                  // journals.
                  running.Receive();
                  running.Kill();
                  if (!fs::exists(path + "-wal") || !fs::exists(path + "-shm")) std::abort();
                },
                "another program's database"},
        BadFile{"AnotherProgramsDatabaseLeftByACrash",
                [](const std::string& path) {
                  // Killed in the middle of a transaction: its journal beside it is the other
                  // program's to play back, never ours.
                  Child crashed([&](Child& self) -> int {
                    sqlite3* db = nullptr;
                    sqlite3_open(path.c_str(), &db);
                    // With a cache of one page, the update of about 200000 bytes spills into the
                    // main file before any commit. BEGIN has no COMMIT, so the rollback journal
                    // stays behind when the child dies.
                    sqlite3_exec(db,
                                 "PRAGMA cache_size=1; CREATE TABLE t (x);"
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
                                 "  INSERT INTO t SELECT randomblob(1000) FROM n;"
                                 "BEGIN; UPDATE t SET x = randomblob(1000);",
                                 nullptr, nullptr, nullptr);
                    self.Send("writing");
                    self.Block();
                  });
                  crashed.Receive();
                  crashed.Kill();
                  if (!fs::exists(path + "-journal")) std::abort();
                },
                "another program's database"},
        BadFile{"AnotherProgramsDatabaseWithATableCalledPrefs",
                [](const std::string& path) {
                  // The table has the right name and even a plausible row, so a matching table
                  // must not be enough to pass for a lifesim store.
                  RawSql(path, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value); "
                               "INSERT INTO prefs VALUES ('Cash', 5);");
                },
                "another program's database"},
        BadFile{"StoreWithAnUnknownTable",
                [](const std::string& path) {
                  MakeStore(path, 3);
                  RawSql(path, "CREATE TABLE extra (x); INSERT INTO extra VALUES (1);");
                },
                "table extra"},
        BadFile{"CrashedStoreWithAnUnknownTable",
                [](const std::string& path) {
                  // Another program added a table and was killed before its journal was folded in.
                  MakeStore(path, 3);
                  Child crashed([&](Child& self) -> int {
                    sqlite3* db = nullptr;
                    sqlite3_open(path.c_str(), &db);
                    // With automatic checkpoints off, the new table exists only in the -wal, so a
                    // look at the main file alone would miss it.
                    sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; CREATE TABLE extra (x);", nullptr, nullptr,
                                 nullptr);
                    self.Send("written");
                    self.Block();
                  });
                  crashed.Receive();
                  // A clean close by the last connection would fold the journal in and remove it,
                  // hence the kill.
                  crashed.Kill();
                  if (fs::file_size(path + "-wal") == 0) std::abort();
                },
                "table extra"},
        BadFile{"StoreWithAnUnknownIndex",
                [](const std::string& path) {
                  MakeStore(path, 3);
                  RawSql(path, "CREATE INDEX by_value ON prefs (value);");
                },
                "index by_value"}),
    [](const auto& info) { return std::string(info.param.name); });

// Checked later, a sound store is whole at once, and its first commit,
// which waits for the check when it has not run yet, is saved.
TEST_F(SqliteStoreTest, ASoundStoreCheckedLaterOpensWholeAndSaves) {
  MakeStore(path_, 400);
  for (const bool checkFirst : {true, false}) {
    SCOPED_TRACE(checkFirst ? "checked before the commit" : "the commit first");
    {
      SqlitePrefStore store(path_, SqlitePrefStore::Check::Later);
      // The first round adds Cash to the 400 keys, so the second finds 401.
      EXPECT_EQ(store.Values().size(), checkFirst ? 400u : 401u);
      if (checkFirst) store.FinishCheck();
      store.SetInt("Cash", checkFirst ? 1 : 2);
      EXPECT_TRUE(store.Commit().ok);
      // In the first round this is the second call, so finishing a check already done must do no
      // harm.
      store.FinishCheck();
    }
    EXPECT_EQ(SqlitePrefStore(path_).GetInt("Cash", 0), checkFirst ? 1 : 2);
  }
}

// A refused file is let go at once: put right, it opens in the same process.
TEST_F(SqliteStoreTest, ARefusedFileIsNotHeldOpen) {
  MakeStore(path_, 400);
  const std::string good = ReadAll(path_);
  Smash(path_, 2 * 4096);
  // Braces matter: SqlitePrefStore(path_) as a statement would declare a new variable called path_
  // instead of opening the file.
  EXPECT_THROW(SqlitePrefStore{path_}, StoreError);
  {
    // Opened without truncating, so the good bytes go over the same file in place, where a handle
    // or lock still held on it would matter.
    std::fstream f(path_, std::ios::binary | std::ios::in | std::ios::out);
    f << good;
  }
  EXPECT_EQ(SqlitePrefStore(path_).Values().size(), 400u);
}

TEST_F(SqliteStoreTest, AnEmptyFileIsANewStore) {
  WriteAll(path_, "");
  {
    SqlitePrefStore store(path_);
    EXPECT_TRUE(store.Values().empty());
    store.SetInt("Cash", 9);
    ASSERT_TRUE(store.Commit().ok);
  }
  EXPECT_EQ(Reopen(), (std::map<std::string, PrefValue>{{"Cash", 9}}));
}

TEST_F(SqliteStoreTest, AnUnwritablePlaceIsAnErrorNamingIt) {
  WriteAll(dir_ / "plain-file", "x");
  // Two places that can never hold a store: a path whose parent is a plain file, and a path that
  // is itself a folder.
  const std::string underFile = (dir_ / "plain-file" / "lifesim.db").string();
  const std::string folder = dir_.string();
  for (const std::string& path : {underFile, folder}) {
    try {
      SqlitePrefStore store(path);
      ADD_FAILURE() << "opened " << path;
    } catch (const StoreError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(SqlitePrefStore(""), StoreError);
  // A pipe in the store's place is refused, not read from (which would wait forever).
  const std::string pipe = (dir_ / "pipe").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_THROW(SqlitePrefStore{pipe}, StoreError);

  const fs::path locked = dir_ / "locked";
  fs::create_directory(locked);
  // Setting the flag needs privilege and a file system that supports it, so the test skips here,
  // after the checks that need neither. TearDown clears it before deleting the folder.
  if (!SetImmutable(locked, true)) GTEST_SKIP() << "cannot make a folder unwritable here";
  const std::string inLocked = (locked / "lifesim.db").string();
  try {
    SqlitePrefStore store(inLocked);
    ADD_FAILURE() << "opened a store in a folder that cannot be written";
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find(inLocked), std::string::npos) << e.what();
  }
  // The failed opening must not leave a half-made store or journal behind.
  EXPECT_TRUE(fs::is_empty(locked));
}

// A store that may be written, in a folder that may not: the journal cannot
// be made beside it, and the message says so rather than blame the file.
TEST_F(SqliteStoreTest, AStoreInAFolderThatCannotBeWrittenNamesTheFolder) {
  MakeStore(path_, 3);
  const std::string before = ReadAll(path_);
  // An immutable folder refuses new entries, while the store file already in it can still be
  // written.
  if (!SetImmutable(dir_, true)) GTEST_SKIP() << "cannot make a folder unwritable here";
  try {
    SqlitePrefStore store(path_);
    ADD_FAILURE() << "opened a store whose journal cannot be made";
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot use the store " + path_ + ": the folder " + dir_.string() +
                                         " cannot be written, so the journal that keeps progress beside the store"),
              std::string::npos)
        << e.what();
  }
  // Cleared here rather than left to TearDown, because the reopening below has to make its journal
  // in this folder.
  SetImmutable(dir_, false);
  EXPECT_TRUE(ReadAll(path_) == before);
  EXPECT_EQ(SqlitePrefStore(path_).Values().size(), 3u);
}

// SQLite gives the name ":memory:" a database that is never saved; the store
// must make a real file of it.
TEST_F(SqliteStoreTest, SpecialNamesAreOrdinaryFiles) {
  // chdir changes the whole process, so it is done in a child. Exit status 1 means the folder
  // could not be entered, 2 that the commit failed, and 101 that something was thrown.
  Child child([&](Child&) {
    if (::chdir(dir_.c_str()) != 0) return 1;
    SqlitePrefStore store(":memory:");
    store.SetInt("Cash", 3);
    return store.Commit().ok ? 0 : 2;
  });
  ASSERT_EQ(child.Wait(), 0);
  // Read back by its full path, which SQLite does not treat as special, so the value can only come
  // from a real file.
  EXPECT_EQ(SqlitePrefStore((dir_ / ":memory:").string()).GetInt("Cash", 0), 3);
}

}  // namespace
