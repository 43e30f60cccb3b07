// What saving costs: one committed event of three writes on the SQLite
// store, beside the same three upserts done with SQLite directly, and the
// load of a whole store when the game starts.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/event_loop.h"
#include "platform/sqlite/sqlite_store.h"

namespace {

// A fresh folder for one benchmark's store, removed when it ends.
class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/lifesim-bench-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    path_ = pattern;
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  std::string File(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

void BM_CommittedEvent_SqliteStore(benchmark::State& state) {
  TempFolder folder;
  platform::SqlitePrefStore store(folder.File("lifesim.db"));
  platform::ManualClock clock;
  platform::Scheduler scheduler(clock);
  platform::Logger log;
  log.SetEchoToStderr(false);
  platform::EventLoop loop(store, scheduler, log);
  int n = 0;
  for (auto _ : state) {
    ++n;
    loop.Run([&] {
      store.SetInt("Cash", n);
      store.SetInt("Health", n % 150);
      store.SetInt("Hunger", n % 150);
    });
  }
  if (!loop.saving()) state.SkipWithError("saving failed");
}
BENCHMARK(BM_CommittedEvent_SqliteStore);

// The floor: the same file settings and the same three upserts in one
// transaction, with a statement prepared once.
void BM_CommittedEvent_BareSqlite(benchmark::State& state) {
  TempFolder folder;
  sqlite3* db = nullptr;
  sqlite3_open(folder.File("bare.db").c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
               "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value);",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                     -1, &upsert, nullptr);
  const char* keys[] = {"Cash", "Health", "Hunger"};
  int n = 0;
  bool ok = true;
  for (auto _ : state) {
    ++n;
    ok &= sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (int k = 0; k < 3; ++k) {
      sqlite3_bind_text(upsert, 1, keys[k], -1, SQLITE_STATIC);
      sqlite3_bind_int(upsert, 2, k == 0 ? n : n % 150);
      ok &= sqlite3_step(upsert) == SQLITE_DONE;
      sqlite3_reset(upsert);
    }
    ok &= sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
  if (!ok) state.SkipWithError("a write failed");
}
BENCHMARK(BM_CommittedEvent_BareSqlite);

// Start-up: checking the file and loading a store of about the size of a life record.
void BM_LoadStore_100Keys(benchmark::State& state) {
  TempFolder folder;
  const std::string path = folder.File("lifesim.db");
  {
    platform::SqlitePrefStore store(path);
    for (int i = 0; i < 90; ++i) store.SetInt("Lodging" + std::to_string(i), i % 2);
    for (int i = 0; i < 10; ++i) store.SetString("Text" + std::to_string(i), "some saved text " + std::to_string(i));
    if (!store.Commit().ok) state.SkipWithError("could not make the store");
  }
  for (auto _ : state) {
    platform::SqlitePrefStore store(path);
    benchmark::DoNotOptimize(store.Values().size());
  }
}
BENCHMARK(BM_LoadStore_100Keys);

// A store with a history of `entries` entries, spread over lives as a long game would.
void MakeHistory(const std::string& path, std::int64_t entries, benchmark::State& state) {
  platform::SqlitePrefStore store(path);
  for (int i = 0; i < 90; ++i) store.SetInt("Lodging" + std::to_string(i), i % 2);
  for (std::int64_t n = 0; n < entries; ++n) {
    store.AppendHistory({static_cast<int>(n / 40 + 1), 18 + static_cast<int>(n % 40), static_cast<int>(n % 365),
                         "purchase", "Bought entry " + std::to_string(n)});
  }
  if (!store.Commit().ok) state.SkipWithError("could not make the store");
  state.counters["entries"] = static_cast<double>(entries);
}

// Start-up with a long history: the store opened and checked, and the first
// page of the "Your life" view read, beside the same with a short history.
void BM_OpenWithHistory(benchmark::State& state) {
  TempFolder folder;
  const std::string path = folder.File("lifesim.db");
  MakeHistory(path, state.range(0), state);
  for (auto _ : state) {
    platform::SqlitePrefStore store(path);
    benchmark::DoNotOptimize(store.HistoryPage(0, 10).size());
  }
}
BENCHMARK(BM_OpenWithHistory)->Arg(1000)->Arg(100000);

// The same as the window opens it: the check of the whole file left for
// later (it runs once the first frame is out), what the window waits for.
void BM_OpenWithHistory_CheckLater(benchmark::State& state) {
  TempFolder folder;
  const std::string path = folder.File("lifesim.db");
  MakeHistory(path, state.range(0), state);
  for (auto _ : state) {
    platform::SqlitePrefStore store(path, platform::SqlitePrefStore::Check::Later);
    benchmark::DoNotOptimize(store.HistoryPage(0, 10).size());
  }
}
BENCHMARK(BM_OpenWithHistory_CheckLater)->Arg(1000)->Arg(100000);

// One page of the view read from an open store: its cost must not grow with
// the history, wherever in the history the page lies.
void BM_HistoryPage(benchmark::State& state) {
  TempFolder folder;
  const std::string path = folder.File("lifesim.db");
  MakeHistory(path, state.range(0), state);
  platform::SqlitePrefStore store(path);
  std::int64_t skip = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.HistoryPage(skip, 10).size());
    skip = (skip + 9973) % state.range(0);
  }
}
BENCHMARK(BM_HistoryPage)->Arg(1000)->Arg(100000);

}  // namespace
