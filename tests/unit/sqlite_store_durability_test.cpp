// What reaches the disk, and when: a commit is safe from a kill at once, and
// from a power cut once the game has had an idle moment (at most a second
// later); the journal is folded into the main file as play goes on, so that
// the main file alone holds nearly all of the life and the journal stays small.
#include <random>
#include <sstream>

#include "tests/unit/store_files.h"

namespace {

using namespace store_test;

void Play(SqlitePrefStore& store, int event) {
  store.SetInt("Event", event);
  store.SetInt("Cash", event * 3);
  store.SetString("Name", "Ada " + std::to_string(event));
  if (!store.Commit().ok) std::abort();
}

TEST_F(SqliteStoreTest, IdleMomentsSyncTheCommitsAtMostOnceASecond) {
  SqlitePrefStore store(path_);
  const auto& files = store.files();
  EXPECT_LT(store.Idle(0.0), 0) << "nothing committed, nothing to do";
  Play(store, 1);
  int syncs = files.syncs();
  EXPECT_LT(store.Idle(5.0), 0);
  EXPECT_GT(files.syncs(), syncs) << "the first idle moment after a commit syncs it";

  syncs = files.syncs();
  Play(store, 2);
  Play(store, 3);
  const int afterCommits = files.syncs();
  EXPECT_DOUBLE_EQ(store.Idle(5.25), 0.75) << "within a second of the last sync, it waits";
  EXPECT_EQ(files.syncs(), afterCommits);
  EXPECT_LT(store.Idle(6.0), 0);
  EXPECT_GT(files.syncs(), afterCommits);
  EXPECT_EQ(afterCommits, syncs) << "the commits themselves did not wait for the disk";

  syncs = files.syncs();
  EXPECT_LT(store.Idle(60.0), 0);
  EXPECT_EQ(files.syncs(), syncs) << "nothing new since, nothing to sync";
}

// Opens a copy of the store's main file alone, as if its journal were lost.
int EventInTheMainFileAlone(const std::string& path, const fs::path& copy) {
  fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
  return SqlitePrefStore(copy.string()).GetInt("Event", 0);
}

TEST_F(SqliteStoreTest, TheMainFileAloneHoldsNearlyAllOfTheLifeAndTheJournalStaysSmall) {
  const fs::path copy = dir_ / "copy.db";
  SqlitePrefStore store(path_);
  // Presses with no idle moment between them, as fast as the driver sends them.
  std::uintmax_t largestJournal = 0;
  for (int event = 1; event <= 3000; ++event) {
    Play(store, event);
    largestJournal = std::max(largestJournal, fs::file_size(path_ + "-wal"));
    if (event % 500 == 0) {
      EXPECT_GE(EventInTheMainFileAlone(path_, copy), event - 300) << "checkpoints at least every few hundred events";
    }
  }
  EXPECT_LE(largestJournal, 1100000u) << "the journal never holds much more than a megabyte";
  // One idle moment after a few dozen presses folds them in.
  for (int event = 3001; event <= 3040; ++event) Play(store, event);
  store.Idle(100.0);
  EXPECT_EQ(EventInTheMainFileAlone(path_, copy), 3040);

  // A huge event makes the journal large for a moment; the next checkpoint cuts it back.
  store.SetString("Huge", std::string(3 << 20, 'h'));
  ASSERT_TRUE(store.Commit().ok);
  EXPECT_GT(fs::file_size(path_ + "-wal"), 3u << 20);
  store.Idle(200.0);
  Play(store, 3041);
  EXPECT_LE(fs::file_size(path_ + "-wal"), 1u << 20);
}

// The power goes at a random write of a life played with idle moments
// between the presses: every write not yet synced is lost. The store then
// opens whole, at an event no older than the last sync before the cut,
// which came at most a second or two of play before it.
TEST_F(SqliteStoreTest, APowerCutLosesNoEventOlderThanTheLastSync) {
  std::mt19937 random(20);
  int lostSome = 0;
  for (int trial = 0; trial < 60; ++trial) {
    fs::remove(path_);
    fs::remove(path_ + "-wal");
    const int cutAt = 1 + static_cast<int>(random() % 1000);
    const unsigned seed = random();
    Child child([&](Child& self) {
      SqlitePrefStore store(path_);
      auto& files = store.files();
      files.RememberDurableContent();
      int committed = 0, durable = 0, writes = 0;
      double now = 0, syncedAt = 0;
      files.OnSync([&] {
        durable = committed;
        syncedAt = now;
      });
      files.OnWrite([&] {
        if (++writes < cutAt) return;
        files.CutPower();
        self.Send(std::to_string(durable) + " " + std::to_string(committed) + " " + std::to_string(now - syncedAt));
        ::_exit(0);
      });
      std::mt19937 pace(seed);
      for (int event = 1; event <= 5000; ++event) {
        Play(store, event);
        committed = event;
        now += 0.05 + static_cast<double>(pace() % 100) / 150.0;
        store.Idle(now);
      }
      self.Send("no cut");
      return 0;
    });
    std::istringstream said(child.Receive());
    ASSERT_EQ(child.Wait(), 0);
    int durable = -1, committed = -1;
    double unsyncedSeconds = -1;
    said >> durable >> committed >> unsyncedSeconds;
    ASSERT_GE(durable, 0) << said.str();
    // A second between syncs, and the press (at most 0.7 s of play) in which the next idle moment came.
    EXPECT_LE(unsyncedSeconds, 1.75) << "trial " << trial << ": the cut lost more than the last seconds of play";
    SqlitePrefStore store(path_);
    const int event = store.GetInt("Event", 0);
    EXPECT_GE(event, durable) << "trial " << trial << ": an event synced before the cut was lost";
    EXPECT_LE(event, committed) << "trial " << trial;
    EXPECT_EQ(store.GetInt("Cash", 0), event * 3) << "trial " << trial << ": a torn event";
    EXPECT_EQ(store.GetString("Name", "Ada 0"), "Ada " + std::to_string(event)) << "trial " << trial;
    lostSome += event < committed;
  }
  EXPECT_GT(lostSome, 10) << "the cuts should come between syncs often; the test would prove little otherwise";
}

}  // namespace
