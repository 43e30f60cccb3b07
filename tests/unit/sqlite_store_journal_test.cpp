// The journal beside a store is part of the save: after a kill, the latest
// events of a life live in it. A journal from another store, one that cannot
// be read, or one whose store is missing is refused with a message naming
// both files, and neither file is changed; a store's own journal is played
// back, and folded into the main file as the game goes on.
#include <random>

#include "tests/unit/store_files.h"

namespace {

using namespace store_test;

// A store killed while its last `events` events live only in its journal.
void KillWithEventsInTheJournal(const std::string& path, const std::string& name, int events) {
  Child child([&](Child& self) {
    SqlitePrefStore store(path);
    for (int i = 1; i <= events; ++i) {
      store.SetString("Name", name);
      store.SetInt("Cash", i);
      if (!store.Commit().ok) return 1;
    }
    self.Send("played");
    self.Block();
  });
  if (child.Receive() != "played") std::abort();
  child.Kill();
  if (!fs::exists(path + "-wal") || fs::file_size(path + "-wal") == 0) std::abort();
}

class JournalTest : public SqliteStoreTest {
 protected:
  // Opens the store, expecting a refusal that says `says` and names both
  // files, and both files left exactly as they were.
  void ExpectRefused(const std::string& says) {
    const bool hadFile = Beside("");
    const std::string file = hadFile ? ReadAll(path_) : "", journal = ReadAll(path_ + "-wal");
    try {
      SqlitePrefStore store(path_);
      ADD_FAILURE() << "the store opened";
    } catch (const StoreError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("cannot use the store " + path_ + ": "), std::string::npos) << message;
      EXPECT_NE(message.find(says), std::string::npos) << message;
      EXPECT_NE(message.find(path_ + "-wal"), std::string::npos) << "the journal is named: " << message;
    }
    EXPECT_EQ(Beside(""), hadFile);
    if (hadFile) {
      EXPECT_TRUE(ReadAll(path_) == file) << "the store file was changed";
    }
    EXPECT_TRUE(ReadAll(path_ + "-wal") == journal) << "the journal was changed";
    EXPECT_FALSE(Beside("-shm"));
  }
};

TEST_F(JournalTest, AStoresOwnJournalIsPlayedBackAndFoldedIn) {
  KillWithEventsInTheJournal(path_, "Ada", 5);
  {
    SqlitePrefStore store(path_);
    EXPECT_EQ(store.GetInt("Cash", 0), 5);
    EXPECT_EQ(store.GetString("Name", ""), "Ada");
    // Folded in at once: the main file alone, copied now, holds the whole life.
    fs::copy_file(path_, dir_ / "alone.db");
  }
  EXPECT_EQ(SqlitePrefStore((dir_ / "alone.db").string()).GetInt("Cash", 0), 5);
}

TEST_F(JournalTest, AnotherStoresJournalIsRefused) {
  const std::string other = (dir_ / "other.db").string();
  KillWithEventsInTheJournal(path_, "Ada", 3);
  KillWithEventsInTheJournal(other, "Bob", 9);
  // Another life's journal, copied beside this one in place of its own, and
  // beside a store that was closed cleanly and so has none.
  const std::string own = ReadAll(path_ + "-wal");
  fs::copy_file(other + "-wal", path_ + "-wal", fs::copy_options::overwrite_existing);
  ExpectRefused("its journal " + path_ + "-wal belongs to another store");
  WriteAll(path_ + "-wal", own);
  ASSERT_EQ(SqlitePrefStore(path_).GetInt("Cash", 0), 3) << "with its own journal back, the store opens whole";
  fs::copy_file(other + "-wal", path_ + "-wal");
  ExpectRefused("belongs to another store");
}

TEST_F(JournalTest, AJournalThatCannotBeReadIsRefused) {
  KillWithEventsInTheJournal(path_, "Ada", 3);
  const std::string good = ReadAll(path_ + "-wal");
  std::mt19937 random(11);
  std::string junk(40000, '\0');
  for (char& b : junk) b = static_cast<char>(random());
  struct Case {
    const char* name;
    std::string journal;
  };
  const Case cases[] = {
      {"random bytes", junk},
      {"cut inside its header", good.substr(0, 20)},
      {"its header smashed", std::string(32, '\x5a') + good.substr(32)},
      {"text", "Cash=5\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(path_ + "-wal", c.journal);
    ExpectRefused("its journal " + path_ + "-wal cannot be read");
  }
  WriteAll(path_ + "-wal", good);
  EXPECT_EQ(SqlitePrefStore(path_).GetInt("Cash", 0), 3) << "its own journal put back, the store opens whole";
}

TEST_F(JournalTest, AJournalWithoutItsStoreIsRefused) {
  KillWithEventsInTheJournal(path_, "Ada", 3);
  // The player moved the store away as told, but not its journal.
  fs::rename(path_, dir_ / "moved.db");
  ExpectRefused("the journal " + path_ + "-wal beside it holds saved progress, but the store file itself is missing");
  WriteAll(path_, "");
  ExpectRefused("the store file itself is empty");
  fs::remove(path_);
  // Both put back together, the life is whole.
  fs::rename(dir_ / "moved.db", path_);
  EXPECT_EQ(SqlitePrefStore(path_).GetInt("Cash", 0), 3);
}

// A journal that holds no finished event loses nothing when it goes.
TEST_F(JournalTest, AnEmptyJournalIsNoObstacle) {
  WriteAll(path_ + "-wal", "");
  SqlitePrefStore fresh(path_);
  EXPECT_TRUE(fresh.Values().empty());
}

// Stores made before stores had an identity open as before, and get one.
TEST_F(JournalTest, AStoreWithoutAnIdentityOpensAndGetsOne) {
  MakeStore(path_, 3);
  // The user version's low byte is the schema version; the bits above it, the identity.
  RawSql(path_, ("PRAGMA user_version=" + std::to_string(SqlitePrefStore::kSchemaVersion)).c_str());
  EXPECT_EQ(SqlitePrefStore(path_).Values().size(), 3u);
  EXPECT_NE(RawInt(path_, "PRAGMA user_version") >> 8, 0);
  EXPECT_EQ(RawInt(path_, "PRAGMA user_version") & 0xff, SqlitePrefStore::kSchemaVersion);
}

}  // namespace
