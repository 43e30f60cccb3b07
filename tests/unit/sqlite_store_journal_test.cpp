// The journal beside a store is part of the save: after a kill, the latest
// events of a life live in it. A journal from another store, one that cannot
// be read, or one whose store is missing is refused with a message naming
// both files, and neither file is changed; a store's own journal is played
// back, and folded into the main file as the game goes on.
#include <cstdint>
#include <random>

#include "platform/sqlite/store_journal.h"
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

std::uint32_t Number(const std::string& bytes, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

void PutNumber(std::string& bytes, std::size_t at, std::uint32_t n) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(n >> (24 - 8 * i));
}

// Appends to a journal a well-formed frame (the journal's salts, the running
// checksum carried on) that holds a blank first page and ends no event: an
// event that never finished, which SQLite does not play back.
void AppendUnfinishedFrame(const std::string& journal) {
  std::string bytes = ReadAll(journal);
  const std::uint32_t pageSize = Number(bytes, 8);
  const bool bigEndian = Number(bytes, 0) == 0x377f0683;
  const std::size_t frameBytes = 24 + pageSize;
  ASSERT_GT(bytes.size(), 32u);
  ASSERT_EQ((bytes.size() - 32) % frameBytes, 0u);
  const std::size_t last = bytes.size() - frameBytes;
  std::uint32_t s0 = Number(bytes, last + 16), s1 = Number(bytes, last + 20);
  std::string frame(frameBytes, '\0');
  PutNumber(frame, 0, 1);  // page 1, the store's header; 0 at 4: no commit
  frame.replace(8, 8, bytes, 16, 8);
  const auto word = [&](std::size_t at) {
    const std::uint32_t n = Number(frame, at);
    return bigEndian ? n : __builtin_bswap32(n);
  };
  const auto add = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; i += 8) {
      s0 += word(i) + s1;
      s1 += word(i + 4) + s0;
    }
  };
  add(0, 8);
  add(24, frameBytes);
  PutNumber(frame, 16, s0);
  PutNumber(frame, 20, s1);
  WriteAll(journal, bytes + frame);
}

class JournalTest : public SqliteStoreTest {
 protected:
  // Opens the store, expecting a refusal that says `says` and names both
  // files, and both files left exactly as they were.
  // `opened` is the name the store is opened by, which may lead to path_ through links.
  void ExpectRefused(const std::string& says, const std::string& opened = "") {
    const bool hadFile = Beside("");
    const std::string file = hadFile ? ReadAll(path_) : "", journal = ReadAll(path_ + "-wal");
    try {
      SqlitePrefStore store(opened.empty() ? path_ : opened);
      ADD_FAILURE() << "the store opened";
    } catch (const StoreError& e) {
      const std::string message = e.what();
      const std::string named = opened.empty() ? path_ : opened + " (a link to " + path_ + ")";
      EXPECT_NE(message.find("cannot use the store " + named + ": "), std::string::npos) << message;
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

// SQLite follows links and keeps the journal beside the file they lead to:
// that journal is the one checked, whichever way the store is reached.
TEST_F(JournalTest, AStoreReachedThroughLinksIsCheckedWhereItReallyIs) {
  const std::string other = (dir_ / "other.db").string();
  KillWithEventsInTheJournal(path_, "Ada", 3);
  KillWithEventsInTheJournal(other, "Bob", 9);
  std::string own = ReadAll(path_ + "-wal");
  fs::create_directory_symlink(dir_, dir_ / "folder");
  fs::create_symlink(path_, dir_ / "link.db");
  fs::create_symlink(dir_ / "link.db", dir_ / "chain.db");
  const struct {
    const char* what;
    std::string opened;
  } cases[] = {
      {"a linked file", (dir_ / "link.db").string()},
      {"a linked folder", (dir_ / "folder" / "lifesim.db").string()},
      {"a chain of links", (dir_ / "chain.db").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::copy_file(other + "-wal", path_ + "-wal", fs::copy_options::overwrite_existing);
    ExpectRefused("its journal " + path_ + "-wal belongs to another store", c.opened);
    if (fs::is_symlink(c.opened)) {
      EXPECT_FALSE(fs::exists(c.opened + "-wal")) << "no journal is made beside the link";
    }
    // With its own journal, the store reached through the link is the whole life, and the link stays a link.
    WriteAll(path_ + "-wal", own);
    {
      SqlitePrefStore store(c.opened);
      EXPECT_EQ(store.GetInt("Cash", 0), 3);
      store.SetInt("Cash", 4);
      ASSERT_TRUE(store.Commit().ok);
    }
    EXPECT_EQ(SqlitePrefStore(path_).GetInt("Cash", 0), 4);
    KillWithEventsInTheJournal(path_, "Ada", 3);
    own = ReadAll(path_ + "-wal");
  }
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.db"));

  // A link made before its save: the save is made where the chain of links leads.
  fs::create_directory(dir_ / "synced");
  fs::create_symlink("synced/new.db", dir_ / "ahead.db");
  fs::create_symlink(dir_ / "ahead.db", dir_ / "ahead-chain.db");
  {
    SqlitePrefStore store((dir_ / "ahead-chain.db").string());
    store.SetInt("Cash", 9);
    ASSERT_TRUE(store.Commit().ok);
  }
  EXPECT_TRUE(fs::is_symlink(dir_ / "ahead.db"));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ / "synced" / "new.db")));
  EXPECT_EQ(SqlitePrefStore((dir_ / "synced" / "new.db").string()).GetInt("Cash", 0), 9);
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

// The frames after the last commit are an event that never finished: not
// part of the save, and no reason to refuse it, whatever page they hold.
TEST_F(JournalTest, FramesAfterTheLastCommitAreNoPartOfTheSave) {
  KillWithEventsInTheJournal(path_, "Ada", 3);
  // The unfinished frame's first page is blank: no lifesim store's header.
  const auto lifesim = [](const std::string& header) { return platform::HeaderNumber(header, 68) == 0x4C494653; };
  const auto before = platform::ReadJournal(path_ + "-wal", fs::file_size(path_), lifesim);
  ASSERT_EQ(before.state, platform::JournalContent::State::Committed);
  ASSERT_TRUE(before.headerPagesPass);
  AppendUnfinishedFrame(path_ + "-wal");
  const auto after = platform::ReadJournal(path_ + "-wal", fs::file_size(path_), lifesim);
  EXPECT_EQ(after.state, platform::JournalContent::State::Committed);
  EXPECT_TRUE(after.headerPagesPass) << "a first page after the last commit was counted";
  EXPECT_EQ(SqlitePrefStore(path_).GetInt("Cash", 0), 3);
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
