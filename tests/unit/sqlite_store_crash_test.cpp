// The SQLite store under kills and failing disks: an event reaches the file
// whole or not at all, one game holds a store, and a write failure is told
// once and loses nothing once writes work again.
#include <sched.h>
#include <sys/mount.h>

#include "platform/event_loop.h"
#include "tests/unit/store_files.h"

namespace {

using namespace store_test;

// The kill tests: a child plays events on the store and is killed with
// SIGKILL at chosen moments; the store then holds whole events only.
struct KillCase {
  const char* name;
  bool killBeforeCommit;  // killed halfway through the event's writes, or just after its commit
  bool expectEvent;
};

class KillTest : public SqliteStoreTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillTest, TheStoreHoldsWholeEventsOnly) {
  const KillCase c = GetParam();
  Child child([&](Child& self) -> int {
    SqlitePrefStore store(path_);
    platform::ManualClock clock;
    platform::Scheduler scheduler(clock);
    platform::Logger log;
    log.SetEchoToStderr(false);
    platform::EventLoop loop(store, scheduler, log);
    loop.Run([&] { store.SetInt("Committed", 1); });
    loop.Run([&] {
      for (int i = 0; i < 10; ++i) {
        store.SetInt("Key" + std::to_string(i), 100 + i);
        if (i == 4 && c.killBeforeCommit) {
          self.Send("half");
          self.Block();
        }
      }
    });
    self.Send("committed");
    self.Block();
  });
  EXPECT_EQ(child.Receive(), c.killBeforeCommit ? "half" : "committed");
  EXPECT_EQ(child.Kill(), -SIGKILL);

  SqlitePrefStore store(path_);
  EXPECT_EQ(store.GetInt("Committed", 0), 1);
  int present = 0;
  for (int i = 0; i < 10; ++i) {
    const int v = store.GetInt("Key" + std::to_string(i), -1);
    if (v != -1) {
      EXPECT_EQ(v, 100 + i);
      ++present;
    }
  }
  EXPECT_EQ(present, c.expectEvent ? 10 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kills, KillTest,
                         ::testing::Values(KillCase{"InsideAnEvent", true, false},
                                           KillCase{"RightAfterItsCommit", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stops the child before each write to the disk of one large commit in turn:
// the store holds either all of the event or none of it, at every point.
TEST_F(SqliteStoreTest, AKillAtAnyWriteOfACommitNeverTearsTheEvent) {
  constexpr int kKeys = 300;
  auto value = [](char fill, int i) { return std::string(200, fill) + std::to_string(i); };
  const std::string baseline = (dir_ / "baseline.db").string();
  {
    SqlitePrefStore store(baseline);
    for (int i = 0; i < kKeys; ++i) store.SetString("Key" + std::to_string(i), value('a', i));
    ASSERT_TRUE(store.Commit().ok);
  }
  int killsInsideCommit = 0;
  bool finished = false;
  for (int killAt = 1; !finished && killAt < 1000; ++killAt) {
    fs::remove(path_);
    fs::copy_file(baseline, path_);
    Child child([&](Child& self) {
      SqlitePrefStore store(path_);
      int writes = 0;
      store.OnFileWrite([&] {
        if (++writes == killAt) {
          self.Send("writing");
          self.Block();
        }
      });
      for (int i = 0; i < kKeys; ++i) store.SetString("Key" + std::to_string(i), value('b', i));
      if (!store.Commit().ok) return 1;
      self.Send("committed");
      self.Block();
    });
    const std::string said = child.Receive();
    ASSERT_EQ(child.Kill(), -SIGKILL) << said;
    finished = said == "committed";
    if (said == "writing") ++killsInsideCommit;

    SqlitePrefStore store(path_);
    int updated = 0;
    for (int i = 0; i < kKeys; ++i) {
      const std::string got = store.GetString("Key" + std::to_string(i), "");
      ASSERT_TRUE(got == value('a', i) || got == value('b', i)) << "key " << i << " after a kill at write " << killAt;
      updated += got == value('b', i);
    }
    ASSERT_TRUE(updated == 0 || updated == kKeys) << updated << " of " << kKeys << " keys after a kill at write "
                                                  << killAt;
    EXPECT_EQ(updated, finished ? kKeys : 0) << (finished ? "a committed event survives the kill"
                                                          : "the event was not committed yet");
  }
  EXPECT_TRUE(finished);
  EXPECT_GT(killsInsideCommit, 10) << "the commit should take many writes; the test would prove little otherwise";
}

// Makes each write of one large commit fail in turn, as a disk that fills up
// or breaks in the middle of it: the commit fails whole, and the next one,
// once writes work, saves everything.
TEST_F(SqliteStoreTest, AFaultAtAnyWriteOfACommitLosesNothingOnceWritesWork) {
  constexpr int kKeys = 300;
  const std::string baseline = (dir_ / "baseline.db").string();
  {
    SqlitePrefStore store(baseline);
    for (int i = 0; i < kKeys; ++i) store.SetString("Key" + std::to_string(i), std::string(200, 'a'));
    ASSERT_TRUE(store.Commit().ok);
  }
  for (int code : {SQLITE_FULL, SQLITE_IOERR_WRITE}) {
    int faults = 0;
    for (bool finished = false; !finished && faults < 1000;) {
      fs::remove(path_);
      fs::copy_file(baseline, path_);
      {
        SqlitePrefStore store(path_);
        int writes = 0;
        const int failAt = faults + 1;
        store.OnFileWrite([&] {
          if (++writes == failAt) store.InjectFault(code);
        });
        for (int i = 0; i < kKeys; ++i) store.SetString("Key" + std::to_string(i), std::string(200, 'b'));
        finished = store.Commit().ok;
        store.OnFileWrite(nullptr);  // the fault is for this commit only, not for closing
        if (finished) break;
        ++faults;
        store.InjectFault(0);
        store.SetInt("After", failAt);
        ASSERT_TRUE(store.Commit().ok) << "after a fault at write " << failAt;
      }
      SqlitePrefStore store(path_);
      EXPECT_EQ(store.GetInt("After", 0), faults);
      for (int i = 0; i < kKeys; ++i) {
        ASSERT_EQ(store.GetString("Key" + std::to_string(i), ""), std::string(200, 'b'))
            << "key " << i << " after a fault at write " << faults;
      }
    }
    EXPECT_GT(faults, 10);
  }
}

// One game per store: a second opener is refused at once and the first keeps saving.
TEST_F(SqliteStoreTest, ASecondStoreInTheSameProcessIsRefused) {
  auto first = std::make_unique<SqlitePrefStore>(path_);
  first->SetInt("Cash", 1);
  ASSERT_TRUE(first->Commit().ok);
  try {
    SqlitePrefStore second(path_);
    ADD_FAILURE() << "a second store opened";
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find(path_ + ": another running game is using it"), std::string::npos)
        << e.what();
  }
  first->SetInt("Cash", 2);
  ASSERT_TRUE(first->Commit().ok);
  first.reset();
  EXPECT_EQ(Reopen(), (std::map<std::string, PrefValue>{{"Cash", 2}}));
}

TEST_F(SqliteStoreTest, AGameInAnotherProcessIsRefusedUntilTheFirstCloses) {
  // The child is started before this process opens the store, so it shares none of its state.
  Child other([&](Child& self) {
    for (std::string turn = self.Receive(); !turn.empty(); turn = self.Receive()) {
      try {
        SqlitePrefStore store(path_);
        self.Send("opened with Cash " + std::to_string(store.GetInt("Cash", 0)));
      } catch (const StoreError& e) {
        self.Send(e.what());
      }
    }
    return 0;
  });
  auto first = std::make_unique<SqlitePrefStore>(path_);
  first->SetInt("Cash", 1);
  ASSERT_TRUE(first->Commit().ok);
  other.Send("try");
  const std::string refused = other.Receive();
  EXPECT_NE(refused.find(path_ + ": another running game is using it"), std::string::npos) << refused;

  first->SetInt("Cash", 2);
  ASSERT_TRUE(first->Commit().ok) << "the first game keeps saving";
  first.reset();
  other.Send("try");
  EXPECT_EQ(other.Receive(), "opened with Cash 2");
}

// Two games started at the same moment on one store: exactly one runs, the
// other is refused, on a new store and on one that holds a life.
class PairedStartTest : public SqliteStoreTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PairedStartTest, ExactlyOneOfTwoGamesStartedTogetherRuns) {
  const bool existing = GetParam();
  constexpr int kPairs = 300;
  for (int pair = 0; pair < kPairs; ++pair) {
    fs::remove(path_);
    fs::remove(path_ + "-wal");
    if (existing) MakeStore(path_, 3);
    auto game = [&](Child& self) {
      self.Receive();  // both start on the same word
      std::unique_ptr<SqlitePrefStore> store;
      std::string said;
      try {
        store = std::make_unique<SqlitePrefStore>(path_);
        store->SetInt("Cash", 1);
        said = store->Commit().ok ? "ran" : "could not save";
      } catch (const StoreError& e) {
        said = e.what();
      }
      self.Send(said);
      // The game that runs holds the store until both have answered.
      return self.Receive() == "done" ? 0 : 1;
    };
    Child first(game), second(game);
    first.Send("go");
    second.Send("go");
    const std::string a = first.Receive(), b = second.Receive();
    first.Send("done");
    second.Send("done");
    ASSERT_EQ(first.Wait(), 0);
    ASSERT_EQ(second.Wait(), 0);
    const int ran = (a == "ran") + (b == "ran");
    ASSERT_EQ(ran, 1) << "pair " << pair << ": " << a << " / " << b;
    const std::string& refused = a == "ran" ? b : a;
    EXPECT_NE(refused.find(path_ + ": another running game is using it"), std::string::npos) << refused;
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, PairedStartTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AStoreWithALife" : "ANewStore"; });

// Write failures: the player hears once, play goes on in memory, and the
// first commit that works again writes everything.
struct Fault {
  int code;
  const char* says;
};

class WriteFaultTest : public SqliteStoreTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(WriteFaultTest, IsReportedOnceAndLosesNothingOnceWritesWork) {
  std::vector<std::string> reports, logLines;
  {
    SqlitePrefStore store(path_);
    platform::ManualClock clock;
    platform::Scheduler scheduler(clock);
    platform::Logger log;
    log.SetEchoToStderr(false);
    log.AddCallback([&](const std::string& line, const std::string&, platform::LogType) { logLines.push_back(line); });
    platform::EventLoop loop(store, scheduler, log);
    loop.OnSaveFailure([&](const std::string& why) { reports.push_back(why); });

    loop.Run([&] { store.SetInt("Cash", 1); });
    store.InjectFault(GetParam().code);
    loop.Run([&] {
      store.SetInt("Cash", 2);
      store.SetString("Name", "Ada");
    });
    loop.Run([&] { store.SetInt("Days", 3); });
    EXPECT_FALSE(loop.saving());
    EXPECT_TRUE(store.HasPendingWrites());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("progress is not being saved"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find(GetParam().says), std::string::npos) << reports[0];
    EXPECT_EQ(logLines, reports) << "nothing else is said while saving fails";
    EXPECT_EQ(store.GetInt("Cash", 0), 2);
    EXPECT_EQ(store.GetInt("Days", 0), 3);

    store.InjectFault(0);
    loop.Run([&] { store.SetInt("Health", 90); });
    EXPECT_TRUE(loop.saving());
    EXPECT_FALSE(store.HasPendingWrites());
    EXPECT_EQ(reports.size(), 1u);
  }
  EXPECT_EQ(Reopen(), (std::map<std::string, PrefValue>{
                          {"Cash", 2}, {"Days", 3}, {"Health", 90}, {"Name", std::string("Ada")}}));
}

INSTANTIATE_TEST_SUITE_P(Faults, WriteFaultTest,
                         ::testing::Values(Fault{SQLITE_FULL, "the disk is full"},
                                           Fault{SQLITE_IOERR, "input/output error"},
                                           Fault{SQLITE_IOERR_WRITE, "input/output error"},
                                           Fault{SQLITE_READONLY, "read-only"}),
                         [](const auto& info) { return "Code" + std::to_string(info.param.code); });

TEST_F(SqliteStoreTest, AFileMadeReadOnlyWhilePlayingIsReportedAndRecovered) {
  SqlitePrefStore store(path_);
  store.SetInt("Cash", 1);
  ASSERT_TRUE(store.Commit().ok);
  if (!SetImmutable(path_, true) || !SetImmutable(path_ + "-wal", true)) {
    GTEST_SKIP() << "cannot make the file read-only here";
  }
  store.SetInt("Cash", 2);
  const auto failed = store.Commit();
  SetImmutable(path_, false);
  SetImmutable(path_ + "-wal", false);
  EXPECT_FALSE(failed.ok);
  EXPECT_NE(failed.error.find("read-only"), std::string::npos) << failed.error;
  store.SetInt("Days", 4);
  ASSERT_TRUE(store.Commit().ok);
  EXPECT_EQ(store.Values(), (std::map<std::string, PrefValue>{{"Cash", 2}, {"Days", 4}}));
}

TEST_F(SqliteStoreTest, AReadOnlyFileAtStartIsRefusedUntouched) {
  {
    SqlitePrefStore store(path_);
    store.SetInt("Cash", 1);
    ASSERT_TRUE(store.Commit().ok);
  }
  const std::string before = ReadAll(path_);
  if (!SetImmutable(path_, true)) GTEST_SKIP() << "cannot make the file read-only here";
  try {
    SqlitePrefStore store(path_);
    ADD_FAILURE() << "a store that cannot be written opened";
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find(path_ + ": the file cannot be written"), std::string::npos) << e.what();
  }
  SetImmutable(path_, false);
  EXPECT_TRUE(ReadAll(path_) == before);
  EXPECT_FALSE(Beside("-wal"));
}

// A real full disk: a small file system of its own, in a child process with
// its own mounts. Skipped where mounting is not allowed.
TEST_F(SqliteStoreTest, ARealFullDiskIsReportedAndRecovered) {
  constexpr int kCannotMount = 77;
  const fs::path small = dir_ / "small";
  fs::create_directory(small);
  Child child([&](Child& self) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") != 0) {
      return kCannotMount;
    }
    const std::string path = (small / "lifesim.db").string();
    {
      SqlitePrefStore store(path);
      store.SetInt("Cash", 1);
      if (!store.Commit().ok) return 1;
      store.SetString("Name", std::string(1 << 20, 'n'));
      const auto failed = store.Commit();
      if (failed.ok) return 2;
      self.Send(failed.error);
      // The player plays on; the huge value is replaced before the disk is asked again.
      store.SetString("Name", "Ada");
      store.SetInt("Cash", 2);
      if (!store.Commit().ok) return 3;
    }
    SqlitePrefStore again(path);
    return again.GetString("Name", "") == "Ada" && again.GetInt("Cash", 0) == 2 ? 0 : 4;
  });
  const std::string error = child.Receive();
  const int status = child.Wait();
  if (status == kCannotMount) GTEST_SKIP() << "cannot mount a small file system here";
  EXPECT_EQ(status, 0);
  EXPECT_NE(error.find("the disk is full"), std::string::npos) << error;
}

}  // namespace
