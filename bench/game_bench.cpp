// A press through the event loop, on the in-memory store and on the SQLite
// store (with its commit), and a full load of the life record.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/core/Driver.h"
#include "app/core/Game.h"
#include "core/Data.h"
#include "platform/scripted_ads.h"
#include "platform/sqlite_store.h"

namespace {

struct Rig {
  explicit Rig(platform::PrefStore& store)
      : content(core::Content::Load(core::Content::DefaultDir())),
        pictures(app::ShippedPictureNames()),
        backends{store, clock, log, audio, pictures, opener, shares, ads, {"org.lifesim.game", "lifesim"}, content,
                 true} {
    log.SetEchoToStderr(false);
    store.SetString("Name", "Bench");
    store.Commit();
    game = std::make_unique<app::Game>(backends);
  }
  core::Content content;
  platform::ManualClock clock;
  platform::Logger log;
  platform::RecordingAudio audio;
  platform::NamedPictures pictures;
  platform::RecordingOpener opener;
  platform::RecordingShareSheet shares;
  platform::ads::ScriptedSdk ads;
  app::Backends backends;
  std::unique_ptr<app::Game> game;
};

std::string TempStore(const char* name) {
  auto path = std::filesystem::temp_directory_path() / (std::string("lifesim-bench-") + name + "-" +
                                                        std::to_string(::getpid()) + ".db");
  std::filesystem::remove(path);
  return path.string();
}

void BM_NavigationPress_MemoryStore(benchmark::State& state) {
  platform::MemoryPrefStore store;
  Rig rig(store);
  for (auto _ : state) {
    rig.game->Call("GameManager.OnClickJobs", "");
    rig.game->Call("GameManager.OnClickMain", "");
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_NavigationPress_MemoryStore);


void BM_JobPress_SqliteStore(benchmark::State& state) {
  const std::string path = TempStore("job");
  {
    platform::SqlitePrefStore store(path);
    Rig rig(store);
    for (auto _ : state) rig.game->Call("JobsPanelScript.OnClickJob1", "");
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_JobPress_SqliteStore);

void BM_NavigationPress_SqliteStore(benchmark::State& state) {
  const std::string path = TempStore("nav");
  {
    platform::SqlitePrefStore store(path);
    Rig rig(store);
    for (auto _ : state) rig.game->Call("GameManager.OnClickJobs", "");
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_NavigationPress_SqliteStore);

void BM_LoadLifeRecord_Sqlite(benchmark::State& state) {
  const std::string path = TempStore("load");
  {
    platform::SqlitePrefStore store(path);
    core::Data d(store, core::RecordLengths{});
    d.Reset();
    store.Commit();
  }
  for (auto _ : state) {
    platform::SqlitePrefStore store(path);
    core::Data d(store, core::RecordLengths{});
    benchmark::DoNotOptimize(d.cash);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadLifeRecord_Sqlite);

}  // namespace
