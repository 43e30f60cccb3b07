// A journal damaged on the disk. A torn last event (the game stopped while
// writing it) is dropped, as SQLite drops it, and the events before it are
// kept. Damage with whole events after it would lose them without a word:
// the store is refused, naming both files, and both are left as they are.
// So is a journal whose events name a store size no store can have.
#include <malloc.h>

#include <cstdint>

#include "platform/sqlite/store_journal.h"
#include "tests/unit/store_files.h"

namespace {

using namespace store_test;

std::uint32_t Get32(const std::string& b, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void Put32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// A journal's bytes, laid out as SQLite writes them: a 32-byte header, then
// frames of a 24-byte header and one page.
struct Journal {
  std::string bytes;
  std::uint32_t pageSize() const { return Get32(bytes, 8); }
  std::size_t frameBytes() const { return 24 + pageSize(); }
  std::size_t frames() const { return (bytes.size() - 32) / frameBytes(); }
  std::size_t at(std::size_t frame) const { return 32 + frame * frameBytes(); }
  bool commits(std::size_t frame) const { return Get32(bytes, at(frame) + 4) != 0; }
  // The frames of each committed event, first to last.
  std::vector<std::vector<std::size_t>> Events() const {
    std::vector<std::vector<std::size_t>> events(1);
    for (std::size_t f = 0; f < frames(); ++f) {
      events.back().push_back(f);
      if (commits(f)) events.emplace_back();
    }
    events.pop_back();
    return events;
  }
  // Writes every checksum anew, as SQLite computes them, over what the bytes now hold.
  void Reseal(bool frames = true) {
    const bool big = Get32(bytes, 0) == 0x377f0683;
    std::uint32_t s0 = 0, s1 = 0;
    auto add = [&](std::size_t from, std::size_t count) {
      for (std::size_t i = from; i < from + count; i += 8) {
        std::uint32_t a = Get32(bytes, i), b = Get32(bytes, i + 4);
        if (!big) {
          a = __builtin_bswap32(a);
          b = __builtin_bswap32(b);
        }
        s0 += a + s1;
        s1 += b + s0;
      }
    };
    add(0, 24);
    Put32(bytes, 24, s0);
    Put32(bytes, 28, s1);
    if (!frames) return;
    for (std::size_t f = 0; f < this->frames(); ++f) {
      add(at(f), 8);
      add(at(f) + 24, pageSize());
      Put32(bytes, at(f) + 16, s0);
      Put32(bytes, at(f) + 20, s1);
    }
  }
};

class JournalDamageTest : public SqliteStoreTest {
 protected:
  // A store killed with three events in its journal: Cash 1, 2 and 3.
  Journal ThreeEvents() {
    Child child([&](Child& self) {
      SqlitePrefStore store(path_);
      for (int i = 1; i <= 3; ++i) {
        store.SetString("Name", "Ada");
        store.SetInt("Cash", i);
        if (!store.Commit().ok) return 1;
      }
      self.Send("played");
      self.Block();
    });
    EXPECT_EQ(child.Receive(), "played");
    child.Kill();
    Journal journal{ReadAll(path_ + "-wal")};
    EXPECT_EQ(journal.Events().size(), 3u);
    return journal;
  }
  void ExpectRefused(const std::string& says) {
    const std::string file = ReadAll(path_), journal = ReadAll(path_ + "-wal");
    try {
      SqlitePrefStore store(path_);
      ADD_FAILURE() << "the store opened with Cash " << store.GetInt("Cash", 0);
    } catch (const StoreError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("cannot use the store " + path_ + ": its journal " + path_ + "-wal "), std::string::npos)
          << message;
      EXPECT_NE(message.find(says), std::string::npos) << message;
      EXPECT_NE(message.find("move away " + path_ + " together with " + path_ + "-wal"), std::string::npos) << message;
    }
    EXPECT_TRUE(ReadAll(path_) == file) << "the store file was changed";
    EXPECT_TRUE(ReadAll(path_ + "-wal") == journal) << "the journal was changed";
  }
};

TEST_F(JournalDamageTest, ATornLastEventIsDroppedAndTheEventsBeforeItKept) {
  const Journal whole = ThreeEvents();
  const std::size_t last = whole.Events().back().back();
  struct Case {
    const char* what;
    std::function<void(Journal&)> tear;
  };
  const Case cases[] = {
      {"cut short inside its last frame", [&](Journal& j) { j.bytes.resize(j.at(last) + 24 + j.pageSize() / 2); }},
      {"cut short at a frame's end", [&](Journal& j) { j.bytes.resize(j.at(last)); }},
      {"the second half of its last frame never written",
       [&](Journal& j) { std::fill(j.bytes.begin() + j.at(last) + 24 + j.pageSize() / 2, j.bytes.end(), '\0'); }},
      {"its first frame torn, its last written",
       [&](Journal& j) { j.bytes[j.at(whole.Events().back().front()) + 24 + 7] ^= 0x10; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Journal torn = whole;
    c.tear(torn);
    const std::string file = ReadAll(path_);
    WriteAll(path_ + "-wal", torn.bytes);
    EXPECT_EQ(SqlitePrefStore(path_).GetInt("Cash", 0), 2) << "the torn event alone is gone";
    // Back to before the start, for the next case.
    WriteAll(path_, file);
  }
}

TEST_F(JournalDamageTest, DamageWithWholeEventsAfterItIsRefused) {
  const Journal whole = ThreeEvents();
  const auto events = whole.Events();
  struct Case {
    const char* what;
    std::function<void(Journal&)> damage;
    const char* says;
  };
  const char* lost = "is damaged: it is damaged part of the way through, and 1 event saved after the damage would be lost";
  const Case cases[] = {
      {"a byte flipped in a page of the second event",
       [&](Journal& j) { j.bytes[j.at(events[1].front()) + 24 + 100] ^= 0x01; }, lost},
      {"a byte flipped in the frame that ends the second event",
       [&](Journal& j) { j.bytes[j.at(events[1].back()) + 24 + 9] ^= 0x40; }, lost},
      {"a byte flipped in a page of the first event",
       [&](Journal& j) { j.bytes[j.at(events[0].back()) + 24 + 300] ^= 0x01; }, "2 events saved after the damage"},
      {"the first frame's checksum broken", [&](Journal& j) { j.bytes[j.at(0) + 19] ^= 0x01; },
       "2 events saved after the damage"},
      {"the header's salts changed",
       [&](Journal& j) {
         Put32(j.bytes, 16, Get32(j.bytes, 16) ^ 0x00010000);
         j.Reseal(false);
       },
       "2 events saved after the damage"},
      {"the header's page size changed",
       [&](Journal& j) {
         Put32(j.bytes, 8, j.pageSize() / 2);
         j.Reseal(false);
       },
       "its header gives pages of"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Journal damaged = whole;
    c.damage(damaged);
    WriteAll(path_ + "-wal", damaged.bytes);

    ExpectRefused(c.says);
  }
  WriteAll(path_ + "-wal", whole.bytes);
  EXPECT_EQ(SqlitePrefStore(path_).GetInt("Cash", 0), 3) << "the journal put back whole, the life is whole";
}

// An event that names a page or a store size no store could have is not one
// SQLite wrote, and could never be folded into the store.
TEST_F(JournalDamageTest, AnEventNamingAnImpossibleStoreSizeIsRefused) {
  const Journal whole = ThreeEvents();
  const std::size_t last = whole.Events().back().back();
  const struct {
    const char* what;
    std::size_t offset;
    std::uint32_t value;
  } cases[] = {
      {"the store's size after it", whole.at(last) + 4, 0xfffffff0u},
      {"the page it writes", whole.at(last), 0x7fffffffu},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Journal impossible = whole;
    Put32(impossible.bytes, c.offset, c.value);
    impossible.Reseal();
    WriteAll(path_ + "-wal", impossible.bytes);
    ExpectRefused("is damaged: an event in it gives the store a size it cannot have");
  }
}

// After a checkpoint the journal begins again from its start, over the frames
// of its last round, which are all in the store already: they are no damage.
TEST_F(JournalDamageTest, AJournalBegunAgainOverItsLastRoundIsWhole) {
  Child child([&](Child& self) {
    SqlitePrefStore store(path_);
    for (int i = 1; i <= 400; ++i) {
      store.SetString("Key" + std::to_string(i), std::string(300, 'x'));
      store.SetInt("Cash", i);
      if (!store.Commit().ok) return 1;
    }
    self.Send("played");
    self.Block();
  });
  ASSERT_EQ(child.Receive(), "played");
  child.Kill();
  Journal journal{ReadAll(path_ + "-wal")};
  ASSERT_GT(journal.frames(), journal.Events().back().back() + 1) << "frames of the last round follow";
  SqlitePrefStore store(path_);
  EXPECT_EQ(store.GetInt("Cash", 0), 400);
  EXPECT_EQ(store.Values().size(), 401u);
}

// The reader holds one frame at a time, however many copies of the store's
// first page the journal holds: each is checked as it is read.
TEST_F(JournalDamageTest, TheReaderKeepsNothingPerFrame) {
  MakeStore(path_, 1);
  const std::string first = ReadAll(path_).substr(0, 512);
  Journal journal;
  journal.bytes = std::string(32, '\0');
  Put32(journal.bytes, 0, 0x377f0683);
  Put32(journal.bytes, 4, 3007000);
  Put32(journal.bytes, 8, 512);
  Put32(journal.bytes, 16, 0x1234);
  Put32(journal.bytes, 20, 0x5678);
  constexpr int kFrames = 20000;
  for (int f = 0; f < kFrames; ++f) {
    std::string frame(24, '\0');
    Put32(frame, 0, 1);
    Put32(frame, 4, 1);
    Put32(frame, 8, 0x1234);
    Put32(frame, 12, 0x5678);
    journal.bytes += frame + first;
  }
  journal.Reseal();
  WriteAll(path_ + "-wal", journal.bytes);
  int checked = 0;
  std::size_t lowest = SIZE_MAX, highest = 0;
  const auto content = platform::ReadJournal(path_ + "-wal", fs::file_size(path_), [&](const std::string& header) {
    ++checked;
    const std::size_t inUse = mallinfo2().uordblks;
    lowest = std::min(lowest, inUse);
    highest = std::max(highest, inUse);
    return header.substr(0, 16) == first.substr(0, 16);
  });
  EXPECT_EQ(content.state, platform::JournalContent::State::Committed);
  EXPECT_TRUE(content.headerPagesPass);
  EXPECT_EQ(checked, kFrames);
  EXPECT_LT(highest - lowest, 64u * 1024) << "memory grew with the journal";
}

// Folding the journal into the store can fail while every commit still goes
// into the journal: each failure is logged, and the player is told once it
// has failed a few times in a row.
TEST_F(SqliteStoreTest, ACheckpointThatKeepsFailingIsLoggedThenTold) {
  SqlitePrefStore store(path_);
  std::vector<std::pair<std::string, bool>> trouble;
  store.OnTrouble([&](const std::string& what, bool tell) { trouble.emplace_back(what, tell); });
  store.files().InjectFault(SQLITE_IOERR, fs::canonical(path_).string());
  double now = 0;
  for (int i = 0; i < 400 && trouble.size() < 4; ++i) {
    store.SetString("Key" + std::to_string(i), std::string(300, 'x'));
    ASSERT_TRUE(store.Commit().ok) << "commits go on into the journal";
    store.Idle(now += 1);
  }
  ASSERT_EQ(trouble.size(), 4u);
  const std::vector<bool> told{trouble[0].second, trouble[1].second, trouble[2].second, trouble[3].second};
  EXPECT_EQ(told, (std::vector<bool>{false, false, true, false})) << "told once, at the third failure in a row";
  EXPECT_EQ(trouble[2].first, "progress is saved, but its journal " + path_ + "-wal cannot be folded into " + path_ +
                                  ": the disk reported an input/output error; the journal grows until it can be");
  store.files().InjectFault(0);
  store.SetInt("Cash", 5);
  ASSERT_TRUE(store.Commit().ok);
  store.Idle(now += 1);
  EXPECT_EQ(trouble.back(), std::make_pair("the journal " + path_ + "-wal is folded into the store again", false));
}

}  // namespace
