// The store's cache and commit rules, independent of any file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/prefstore.h"

namespace {

using platform::PrefStore;
using platform::PrefValue;
using Batch = std::vector<std::pair<std::string, PrefValue>>;

// Records every batch it is handed and fails while told to.
class RecordingStore : public PrefStore {
 public:
  std::vector<Batch> batches;
  bool failing = false;

 protected:
  std::string WriteBatch(const Batch& batch) override {
    batches.push_back(batch);
    return failing ? "the disk is full" : "";
  }
};

TEST(PrefStore, WritesAreReadBackAtOnceAndKeepTheirKind) {
  RecordingStore store;
  EXPECT_EQ(store.GetInt("Cash", 5), 5);
  EXPECT_EQ(store.GetString("Name", "none"), "none");
  store.SetInt("Cash", 12);
  store.SetString("Name", "Ada");
  EXPECT_EQ(store.GetInt("Cash", 5), 12);
  EXPECT_EQ(store.GetString("Name", ""), "Ada");
  // A value of the other kind reads as absent rather than being converted.
  EXPECT_EQ(store.GetInt("Name", -1), -1);
  EXPECT_EQ(store.GetString("Cash", "x"), "x");
  store.SetString("Cash", "12");
  EXPECT_EQ(store.GetInt("Cash", 0), 0);
  EXPECT_TRUE(store.batches.empty()) << "nothing reaches the backend before a commit";
}

TEST(PrefStore, OneCommitWritesEachChangedKeyOnceWithItsLatestValue) {
  RecordingStore store;
  store.SetInt("Cash", 1);
  store.SetInt("Cash", 2);
  store.SetString("Name", "Ada");
  ASSERT_TRUE(store.Commit().ok);
  ASSERT_EQ(store.batches.size(), 1u);
  EXPECT_EQ(store.batches[0], (Batch{{"Cash", 2}, {"Name", std::string("Ada")}}));
  EXPECT_FALSE(store.HasPendingWrites());

  // A commit with nothing changed does not touch the backend; the next one
  // carries only what changed since.
  ASSERT_TRUE(store.Commit().ok);
  store.SetInt("Days", 3);
  ASSERT_TRUE(store.Commit().ok);
  ASSERT_EQ(store.batches.size(), 2u);
  EXPECT_EQ(store.batches[1], (Batch{{"Days", 3}}));
}

TEST(PrefStore, AFailedCommitKeepsEverythingForTheNextOne) {
  RecordingStore store;
  store.SetInt("Cash", 1);
  ASSERT_TRUE(store.Commit().ok);

  store.failing = true;
  store.SetInt("Cash", 2);
  store.SetInt("Health", 100);
  const auto failed = store.Commit();
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.error, "the disk is full");
  EXPECT_TRUE(store.HasPendingWrites());
  EXPECT_EQ(store.GetInt("Cash", 0), 2) << "play goes on with the values in memory";
  store.SetInt("Days", 7);
  EXPECT_FALSE(store.Commit().ok);

  store.failing = false;
  store.SetInt("Health", 90);
  ASSERT_TRUE(store.Commit().ok);
  EXPECT_EQ(store.batches.back(), (Batch{{"Cash", 2}, {"Days", 7}, {"Health", 90}}));
  EXPECT_FALSE(store.HasPendingWrites());
}

// The hook that copies a save elsewhere hears of each commit that wrote
// something and succeeded: never of one with nothing to write, never of a failure.
TEST(PrefStore, TheCommittedHookHearsOfEachCommitThatWrote) {
  RecordingStore store;
  int heard = 0;
  std::size_t batchesWhenHeard = 0;
  store.OnCommitted([&] {
    ++heard;
    batchesWhenHeard = store.batches.size();
  });
  store.SetInt("Cash", 1);
  ASSERT_TRUE(store.Commit().ok);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(batchesWhenHeard, 1u) << "heard after the batch was written";
  ASSERT_TRUE(store.Commit().ok);
  EXPECT_EQ(heard, 1) << "a commit with nothing to write";
  store.AppendHistory({1, 18, 0, "job", "Started work"});
  ASSERT_TRUE(store.Commit().ok);
  EXPECT_EQ(heard, 2) << "a history entry alone is a write";
  store.failing = true;
  store.SetInt("Cash", 2);
  EXPECT_FALSE(store.Commit().ok);
  EXPECT_EQ(heard, 2) << "a failed commit";
  store.failing = false;
  ASSERT_TRUE(store.Commit().ok);
  EXPECT_EQ(heard, 3) << "the retry that wrote it";
}

TEST(PrefStore, JournalHoldsTheWritesSinceTheLastCommitEvenWhileCommitsFail) {
  RecordingStore store;
  store.SetInt("Cash", 1);
  store.SetInt("Cash", 2);
  EXPECT_EQ(store.Journal(), (Batch{{"Cash", 1}, {"Cash", 2}}));
  store.failing = true;
  for (int i = 0; i < 100; ++i) {
    store.SetInt("Cash", i);
    store.Commit();
  }
  // Saving has failed a hundred times; the journal has not grown with it.
  store.SetInt("Days", 1);
  EXPECT_EQ(store.Journal(), (Batch{{"Days", 1}}));
}

TEST(MemoryPrefStore, CountsOnlyCommitsThatSucceed) {
  platform::MemoryPrefStore store;
  store.SetInt("Cash", 1);
  ASSERT_TRUE(store.Commit().ok);
  store.FailCommitsWith("the disk is full");
  store.SetInt("Cash", 2);
  EXPECT_FALSE(store.Commit().ok);
  store.FailCommitsWith("");
  ASSERT_TRUE(store.Commit().ok);
  EXPECT_EQ(store.commits(), 2);
  EXPECT_FALSE(store.HasPendingWrites());
}

}  // namespace
