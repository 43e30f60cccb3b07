// The life's history in the store: entries committed with the event's values
// in one transaction, read a page at a time, newest first; the store's schema
// version, with today's stores brought up to date and newer ones refused.
#include <sqlite3.h>

#include "tests/unit/store_files.h"

namespace {

using namespace store_test;
using platform::HistoryEntry;
using platform::MemoryPrefStore;

// Checks the history that a store keeps beside its values, first on the in-memory store for paging
// and failed commits, then on SQLite files for reopening, upgrading and refusal. Entries are
// numbered through their third field and their text, so a page can be compared by its texts alone.
// The file tests close each store by ending its scope before the file is opened again or read with
// plain SQL, so what they see is what reached the disk.
HistoryEntry Entry(int n) { return {1, 18, n, "job", "entry " + std::to_string(n)}; }

// Keeps the page's order, so comparing the result checks both which entries came back and how they
// were sorted.
std::vector<std::string> Texts(const std::vector<HistoryEntry>& page) {
  std::vector<std::string> texts;
  for (const auto& e : page) texts.push_back(e.text);
  return texts;
}

TEST(HistoryPages, NewestFirstAcrossCommittedAndPendingEntries) {
  MemoryPrefStore store;
  for (int n = 1; n <= 5; ++n) store.AppendHistory(Entry(n));
  ASSERT_TRUE(store.Commit().ok);
  store.AppendHistory(Entry(6));
  store.AppendHistory(Entry(7));
  EXPECT_EQ(store.HistoryCount(), 7);
  // The offset counts back from the newest entry, and this page crosses the border: 7 and 6 are
  // still pending, 5 is committed.
  EXPECT_EQ(Texts(store.HistoryPage(0, 3)), (std::vector<std::string>{"entry 7", "entry 6", "entry 5"}));
  EXPECT_EQ(Texts(store.HistoryPage(1, 3)), (std::vector<std::string>{"entry 6", "entry 5", "entry 4"}));
  // Seven entries less an offset of 5 leave two, so the page is shorter than the ten asked for.
  EXPECT_EQ(Texts(store.HistoryPage(5, 10)), (std::vector<std::string>{"entry 2", "entry 1"}));
  // An offset equal to the count is already past the oldest entry and gives an empty page, not an
  // error.
  EXPECT_TRUE(store.HistoryPage(7, 3).empty());
  EXPECT_TRUE(store.HistoryPage(-4, 0).empty());
  EXPECT_EQ(store.NewestHistory()->text, "entry 7");
}

TEST(HistoryPages, AFailedCommitKeepsEntriesForTheNextOne) {
  MemoryPrefStore store;
  store.FailCommitsWith("the disk is full");
  store.SetInt("Cash", 6);
  store.AppendHistory(Entry(1));
  EXPECT_FALSE(store.Commit().ok);
  EXPECT_TRUE(store.HasPendingWrites());
  store.FailCommitsWith("");
  // Nothing is set or appended again: the writes kept from the failed commit are the ones that go
  // through.
  EXPECT_TRUE(store.Commit().ok);
  EXPECT_FALSE(store.HasPendingWrites());
  EXPECT_EQ(Texts(store.HistoryPage(0, 5)), (std::vector<std::string>{"entry 1"}));
}

class HistoryFileTest : public SqliteStoreTest {};

TEST_F(HistoryFileTest, EntriesSurviveReopeningAndArePagedFromTheFile) {
  {
    SqlitePrefStore store(path_);
    for (int n = 1; n <= 25; ++n) {
      store.SetInt("Days", n);
      store.AppendHistory(Entry(n));
      // One commit for each entry, so the order read back later spans 25 transactions.
      ASSERT_TRUE(store.Commit().ok);
    }
  }
  {
    SqlitePrefStore store(path_);
    EXPECT_EQ(store.HistoryCount(), 25);
    // Skipping the ten newest of 25 starts the page at entry 15.
    EXPECT_EQ(Texts(store.HistoryPage(10, 3)), (std::vector<std::string>{"entry 15", "entry 14", "entry 13"}));
    EXPECT_EQ(store.HistoryPage(24, 3).size(), 1u);
    // Compares the whole entry, so the fields that Texts leaves out are shown to survive the file
    // as well.
    EXPECT_EQ(store.NewestHistory(), Entry(25));
  }
  // Only the low byte of user_version is compared with the schema version.
  EXPECT_EQ(RawInt(path_, "PRAGMA user_version") & 0xff, SqlitePrefStore::kSchemaVersion);
}

// The values and the entries of one event are one transaction: a write that
// fails takes neither, and the retry writes both.
TEST_F(HistoryFileTest, AFailedWriteLeavesNeitherTheValuesNorTheEntries) {
  {
    SqlitePrefStore store(path_);
    store.InjectFault(SQLITE_FULL);
    store.SetInt("Cash", 40);
    store.AppendHistory(Entry(1));
    EXPECT_FALSE(store.Commit().ok);
  }
  {
    SqlitePrefStore store(path_);
    // The failed writes went away with the first store; closing it did not slip them into the
    // file.
    EXPECT_FALSE(store.Peek("Cash").has_value());
    EXPECT_EQ(store.HistoryCount(), 0);
    store.SetInt("Cash", 40);
    store.AppendHistory(Entry(1));
    store.InjectFault(SQLITE_IOERR);
    EXPECT_FALSE(store.Commit().ok);
    // Clearing the fault lets the same store retry what it still holds.
    store.InjectFault(0);
    EXPECT_TRUE(store.Commit().ok);
  }
  // Exactly one row: the failed attempt left nothing behind for the retry to double.
  EXPECT_EQ(RawInt(path_, "SELECT count(*) FROM history"), 1);
  EXPECT_EQ(RawInt(path_, "SELECT value FROM prefs WHERE key = 'Cash'"), 40);
}

// A store written by the game before it kept a history: every key is kept,
// the history starts empty, and the file says it is of the new version.
TEST_F(HistoryFileTest, TodaysStoreOpensWithEveryKeyAndAnEmptyHistory) {
  const fs::path fixture = fs::path(LIFESIM_SOURCE_DIR) / "tests/fixtures/store-before-history.db";
  // Works on a copy, because opening the store changes the file and the fixture must stay at
  // version 0.
  fs::copy_file(fixture, path_);
  ASSERT_EQ(RawInt(path_, "PRAGMA user_version"), 0);
  // Counted with plain SQL before the game touches the file, so it can show that the upgrade
  // neither loses nor adds a key.
  const long long keys = RawInt(path_, "SELECT count(*) FROM prefs");
  {
    SqlitePrefStore store(path_);
    EXPECT_EQ(std::get<std::string>(*store.Peek("Name")), "Alex");
    EXPECT_EQ(std::get<int>(*store.Peek("Cash")), 8);
    EXPECT_EQ(static_cast<long long>(store.Values().size()), keys);
    EXPECT_EQ(store.HistoryCount(), 0);
    store.AppendHistory(Entry(1));
    ASSERT_TRUE(store.Commit().ok);
  }
  EXPECT_EQ(RawInt(path_, "PRAGMA user_version") & 0xff, 1);
  // A second opening meets a file already brought up to date and must keep both the new entry and
  // the old keys.
  SqlitePrefStore again(path_);
  EXPECT_EQ(again.HistoryCount(), 1);
  EXPECT_EQ(static_cast<long long>(again.Values().size()), keys);
}

struct Refused {
  const char* name;
  const char* sql;     // run on a store of today's version before the game opens it
  const char* reason;  // words the refusal must hold
};

// Takes the parameter interface alone, since the fixture already derives from testing::Test and
// TestWithParam would bring in that base a second time.
class RefusedHistoryTest : public HistoryFileTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedHistoryTest, IsRefusedByNameAndLeftUntouched) {
  {
    SqlitePrefStore store(path_);
    store.SetInt("Cash", 9);
    store.AppendHistory(Entry(1));
    ASSERT_TRUE(store.Commit().ok);
  }
  RawSql(path_, GetParam().sql);
  const std::string before = ReadAll(path_);
  try {
    SqlitePrefStore store(path_);
    // FAIL returns from the test, so a store that opens never reaches the byte comparison below.
    FAIL() << "opened";
  } catch (const StoreError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(path_), std::string::npos) << what;
    EXPECT_NE(what.find(GetParam().reason), std::string::npos) << what;
  }
  // Comparing the bytes shows that a refused opening writes nothing, not even a version number.
  EXPECT_EQ(ReadAll(path_), before);
}

// Each reason is a fragment to find in the message. The table of another layout has the right
// column names but no types or constraints, so names alone do not pass. The parameter's name
// becomes part of the test's name, where only letters, digits and underscores are allowed.
INSTANTIATE_TEST_SUITE_P(
    Stores, RefusedHistoryTest,
    ::testing::Values(
        Refused{"newer", "PRAGMA user_version = 2", "newer lifesim (store version 2"},
        Refused{"historyMissing", "DROP TABLE history", "history table is missing"},
        Refused{"historyOfAnotherLayout",
                "DROP TABLE history; CREATE TABLE history (id INTEGER PRIMARY KEY, life, years, days, kind, text)",
                "history table is not laid out"},
        Refused{"historyInAnOldStore", "PRAGMA user_version = 0", "does not know (table history)"},
        Refused{"negativeVersion", "PRAGMA user_version = -1", "is not one"}),
    [](const auto& info) { return std::string(info.param.name); });

// The table itself refuses rows the game could not read.
TEST_F(HistoryFileTest, TheTableTakesNoRowOfTheWrongShape) {
  { SqlitePrefStore store(path_); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  // A plain INTEGER column in SQLite would store 'x' as text, so this refusal has to come from the
  // table's own rules.
  EXPECT_NE(sqlite3_exec(db, "INSERT INTO history (life, years, days, kind, text) VALUES ('x', 18, 0, 'job', 'a')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  EXPECT_NE(sqlite3_exec(db, "INSERT INTO history (life, years, days, kind, text) VALUES (1, 18, 0, 'job', NULL)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  EXPECT_EQ(SqlitePrefStore(path_).HistoryCount(), 0);
}

}  // namespace
