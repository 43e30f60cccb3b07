// What a press costs. One job press (a working day) as the window's click
// gives it, with its save committed: on the SQLite store beside a bare SQLite
// transaction that upserts the same keys, and beside the usual whole-file
// key-value store at the same durability (neither flushed; and, flushed to
// the disk at every press, a bare SQLite commit beside the file store); on
// the in-memory store beside an empty handler run through the event loop. Navigation presses, and the start-up load of the life
// record as its arrays grow.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "bench/RewriteStore.h"
#include "core/Data.h"
#include "platform/sqlite/sqlite_store.h"
#include "tools/bench_harness/GameRig.h"
#include "tools/bench_harness/TempFolder.h"

namespace {

using benchharness::GameRig;
using benchharness::TempFolder;
using Batch = std::vector<std::pair<std::string, platform::PrefValue>>;

// The office jobs opened, and the first job's button where the window's
// click finds it.
class JobDesk {
 public:
  explicit JobDesk(GameRig& rig) : rig_(rig), life_(rig.life()) {
    rig.PressAll({"GameManager.OnClickJobs", "JobsPanelScript.OnClickJobs"});
    const auto* button = rig.game().FindButton("JobsPanelScript.OnClickJob1", "");
    const auto r = button->rect();
    x_ = r.x + r.w / 2;
    y_ = r.y + r.h / 2;
    cashBefore_ = life_.cash;
  }
  // One working day, clicked as in the window. The needs are topped up in
  // memory first, so every day is an ordinary one and no death resets the
  // record halfway through a measurement.
  void Work() {
    life_.health = 150;
    life_.hunger = 150;
    rig_.game().ClickAt(x_, y_);
  }
  // Whether every click really worked a day (each pays one).
  bool Worked(benchmark::IterationCount days) const { return life_.cash == cashBefore_ + static_cast<int>(days); }

 private:
  GameRig& rig_;
  core::Data& life_;
  float x_ = 0, y_ = 0;
  int cashBefore_ = 0;
};

void Check(benchmark::State& state, const JobDesk& desk, benchmark::IterationCount extra = 0) {
  if (!desk.Worked(state.iterations() + extra)) state.SkipWithError("a click did not work the job");
}

void BM_JobPress_SqliteStore(benchmark::State& state) {
  TempFolder folder;
  platform::SqlitePrefStore store(folder.File("lifesim.db"));
  GameRig rig(store, GameRig::Start::Named, false);
  JobDesk desk(rig);
  for (auto _ : state) desk.Work();
  Check(state, desk);
  if (!rig.game().loop().saving()) state.SkipWithError("saving failed");
}
BENCHMARK(BM_JobPress_SqliteStore);

// Catches what one event commits: the keys and values the SQLite store would upsert.
class BatchCatcher : public platform::MemoryPrefStore {
 public:
  Batch last;

 protected:
  std::string WriteBatch(const Batch& batch) override {
    last = batch;
    return MemoryPrefStore::WriteBatch(batch);
  }
};

struct JobPressWrites {
  Batch keys;    // what one press commits
  Batch record;  // the whole store after it, to fill the bare table alike
};

const JobPressWrites& WritesOfAJobPress() {
  static const JobPressWrites writes = [] {
    BatchCatcher store;
    GameRig rig(store, GameRig::Start::Named, false);
    JobDesk desk(rig);
    desk.Work();
    JobPressWrites w;
    w.keys = store.last;
    w.record.assign(store.Values().begin(), store.Values().end());
    return w;
  }();
  return writes;
}

void Bind(sqlite3_stmt* upsert, const std::string& key, const platform::PrefValue& value, int change) {
  sqlite3_bind_text(upsert, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(upsert, 2, *i + change);
  } else {
    const auto& s = std::get<std::string>(value);
    sqlite3_bind_text(upsert, 2, s.c_str(), static_cast<int>(s.size()), SQLITE_STATIC);
  }
}

// SQLite alone, its table filled with the same record, and the keys one job
// press commits upserted in one transaction with a statement prepared once.
// `synchronous` NORMAL is the store's own setting (a commit is not flushed);
// FULL flushes the log at every commit, so no power cut loses one.
void JobPressOnBareSqlite(benchmark::State& state, const char* synchronous) {
  const JobPressWrites& writes = WritesOfAJobPress();
  TempFolder folder;
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(folder.File("bare.db").c_str(), &db) == SQLITE_OK;
  const std::string setup = std::string("PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=") +
                            synchronous + "; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value);";
  ok &= sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* upsert = nullptr;
  ok &= sqlite3_prepare_v2(db,
                           "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &upsert, nullptr) == SQLITE_OK;
  auto upsertAll = [&](const Batch& batch, int change) {
    for (const auto& [key, value] : batch) {
      Bind(upsert, key, value, change);
      ok &= sqlite3_step(upsert) == SQLITE_DONE;
      sqlite3_reset(upsert);
    }
  };
  ok &= sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  upsertAll(writes.record, 0);
  ok &= sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  int n = 0;
  for (auto _ : state) {
    ++n;
    ok &= sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    upsertAll(writes.keys, n);
    ok &= sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
  state.counters["keys"] = static_cast<double>(writes.keys.size());
  if (!ok) state.SkipWithError("a write failed");
}
// The floor of the game's store: the same file settings.
void BM_JobPress_BareSqlite(benchmark::State& state) { JobPressOnBareSqlite(state, "NORMAL"); }
BENCHMARK(BM_JobPress_BareSqlite);
void BM_JobPress_BareSqlite_Flushed(benchmark::State& state) { JobPressOnBareSqlite(state, "FULL"); }
BENCHMARK(BM_JobPress_BareSqlite_Flushed);

// The same press on the usual whole-file store, rewritten once per press.
void JobPressOnRewriteStore(benchmark::State& state, bench::RewriteFileStore::Durability durability) {
  TempFolder folder;
  bench::RewriteFileStore store(folder.File("prefs.txt"), durability);
  GameRig rig(store, GameRig::Start::Named, false);
  JobDesk desk(rig);
  const int before = store.rewrites();
  for (auto _ : state) desk.Work();
  Check(state, desk);
  state.counters["rewrites_per_press"] =
      static_cast<double>(store.rewrites() - before) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  if (!rig.game().loop().saving()) state.SkipWithError("saving failed");
}
void BM_JobPress_RewriteStore_Flushed(benchmark::State& state) {
  JobPressOnRewriteStore(state, bench::RewriteFileStore::Durability::Flushed);
}
BENCHMARK(BM_JobPress_RewriteStore_Flushed);
void BM_JobPress_RewriteStore_Unflushed(benchmark::State& state) {
  JobPressOnRewriteStore(state, bench::RewriteFileStore::Durability::Unflushed);
}
BENCHMARK(BM_JobPress_RewriteStore_Unflushed);

void BM_JobPress_MemoryStore(benchmark::State& state) {
  platform::MemoryPrefStore store;
  GameRig rig(store, GameRig::Start::Named, false);
  JobDesk desk(rig);
  for (auto _ : state) desk.Work();
  Check(state, desk);
}
BENCHMARK(BM_JobPress_MemoryStore);

// The floor of any press: an empty handler run as one event of the same
// game's loop (with its commit of nothing).
void BM_EmptyHandler_EventLoop(benchmark::State& state) {
  platform::MemoryPrefStore store;
  GameRig rig(store, GameRig::Start::Named, false);
  const platform::EventLoop::Event empty = [] {};
  auto& loop = rig.game().loop();
  for (auto _ : state) loop.Run(empty);
}
BENCHMARK(BM_EmptyHandler_EventLoop);

// The same working day reached the two other ways: by handler name as the
// driver's `call`, and as the driver's `press` (which first finds the button
// and checks that it can be clicked).
void BM_JobPress_MemoryStore_Call(benchmark::State& state) {
  platform::MemoryPrefStore store;
  GameRig rig(store, GameRig::Start::Named, false);
  JobDesk desk(rig);
  auto& life = rig.life();
  for (auto _ : state) {
    life.health = life.hunger = 150;
    rig.game().Call("JobsPanelScript.OnClickJob1", "");
  }
  Check(state, desk);
}
BENCHMARK(BM_JobPress_MemoryStore_Call);

void BM_JobPress_MemoryStore_DriverPress(benchmark::State& state) {
  platform::MemoryPrefStore store;
  GameRig rig(store, GameRig::Start::Named, false);
  JobDesk desk(rig);
  auto& life = rig.life();
  for (auto _ : state) {
    life.health = life.hunger = 150;
    rig.game().Press("JobsPanelScript.OnClickJob1", "");
  }
  Check(state, desk);
}
BENCHMARK(BM_JobPress_MemoryStore_DriverPress);

// Presses that only move between screens: nothing is written, so nothing is committed.
void BM_NavigationPress_MemoryStore(benchmark::State& state) {
  platform::MemoryPrefStore store;
  GameRig rig(store, GameRig::Start::Named, false);
  for (auto _ : state) {
    rig.game().Call("GameManager.OnClickJobs", "");
    rig.game().Call("GameManager.OnClickMain", "");
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_NavigationPress_MemoryStore);

void BM_NavigationPress_SqliteStore(benchmark::State& state) {
  TempFolder folder;
  platform::SqlitePrefStore store(folder.File("lifesim.db"));
  GameRig rig(store, GameRig::Start::Named, false);
  for (auto _ : state) {
    rig.game().Call("GameManager.OnClickJobs", "");
    rig.game().Call("GameManager.OnClickMain", "");
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_NavigationPress_SqliteStore);

// Start-up: opening the store file (checked and read whole) and loading the
// life record from it, with every array of the record as long as configured
// (x1) and ten and a hundred times longer.
void BM_LoadLifeRecord_Sqlite(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  core::RecordLengths lengths;
  for (int* n : {&lengths.lodging, &lengths.transport, &lengths.weapon, &lengths.educationSkills,
                 &lengths.criminalSkills, &lengths.specialSkills, &lengths.officeJobs, &lengths.criminalJobs}) {
    *n *= k;
  }
  TempFolder folder;
  const std::string path = folder.File("lifesim.db");
  std::size_t keys = 0;
  {
    platform::SqlitePrefStore store(path);
    core::Data life(store, lengths);
    life.Reset();
    if (!store.Commit().ok) state.SkipWithError("cannot write the record");
    keys = store.Values().size();
  }
  for (auto _ : state) {
    platform::SqlitePrefStore store(path);
    core::Data life(store, lengths);
    benchmark::DoNotOptimize(life.cash);
  }
  state.counters["keys"] = static_cast<double>(keys);
}
BENCHMARK(BM_LoadLifeRecord_Sqlite)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
