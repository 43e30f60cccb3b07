// The soak: a very long life of mixed actions played by the real driver on
// a real store file, in a child process. The driver's resident memory is
// read from /proc as the life goes on and must stay flat; no answer may be
// an error and no log line may tell of a failed event or of a save that
// did not happen. The commands come from the same random walk as the kill
// test, played in this process too, so that every answer can be compared
// with the one the game gave here.
//
//   soak_test <lifesim> <content dir> [--presses N] [--seed N] [--growth-kb N]
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/Driver.h"
#include "tests/reliability/ChildDriver.h"
#include "tests/reliability/LifeWalk.h"
#include "tests/reliability/Quiet.h"

namespace fs = std::filesystem;

namespace {

// AddressSanitizer holds freed memory back for a while on purpose, so the
// resident size of a sanitized driver says nothing about leaks.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryMeasurable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMemoryMeasurable = false;
#else
constexpr bool kMemoryMeasurable = true;
#endif
#else
constexpr bool kMemoryMeasurable = true;
#endif

// Diagnostic lines that would mean the game went wrong or stopped saving.
bool Alarming(const std::string& line) {
  static const char* const kAlarms[] = {"event failed", "progress is not being saved", "cannot", "disk",
                                        "damaged"};
  for (const char* a : kAlarms) {
    if (line.find(a) != std::string::npos) return true;
  }
  return false;
}

int Run(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: soak_test <lifesim> <content dir> [--presses N] [--seed N] [--growth-kb N]\n");
    return 2;
  }
  const std::string binary = argv[1], content = argv[2];
  long presses = 100000;
  std::uint32_t seed = 5;
  long allowedGrowthKb = 512;
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const long value = std::strtol(argv[i + 1], nullptr, 10);
    if (option == "--presses") presses = value;
    if (option == "--seed") seed = static_cast<std::uint32_t>(value);
    if (option == "--growth-kb") allowedGrowthKb = value;
  }
  signal(SIGPIPE, SIG_IGN);
  const auto started = std::chrono::steady_clock::now();
  const fs::path dir = reliability::ScratchDir("lifesim-soak");
  reliability::QuietStderr quiet;
  app::Driver reference({(dir / "reference.db").string(), content, nullptr});
  reliability::LifeWalk walk(seed, reliability::LifeWalk::Restarts::Sometimes);
  reliability::ChildDriver child(binary, (dir / "soak.db").string(), content);

  long pressed = 0, commands = 0, errors = 0, alarms = 0, differing = 0, refusedAds = 0;
  std::vector<std::string> failures;
  auto fail = [&failures](const std::string& what) {
    if (failures.size() < 20) failures.push_back(what);
  };
  // Resident memory at every twentieth of the run; the first tenth lets the
  // store's page cache and the allocator settle, so it is the baseline.
  std::vector<std::pair<long, long>> samples;  // presses, kB
  long baselineKb = -1;
  const long sampleEvery = std::max(1L, presses / 20);
  long nextSample = sampleEvery;

  while (pressed < presses) {
    std::vector<std::string> batch, expected;
    while (batch.size() < 500 && pressed < presses) {
      batch.push_back(walk.Next(reference));
      expected.push_back(reference.Handle(batch.back()));
      pressed += batch.back().rfind("press ", 0) == 0;
    }
    const auto answers = child.Converse(batch);
    for (std::size_t i = 0; i < batch.size(); ++i) {
      ++commands;
      const std::string& answer = answers[i];
      if (answer != expected[i]) {
        ++differing;
        fail("command " + std::to_string(commands) + " (" + batch[i] + ") answered " + answer + ", in this process " +
             expected[i]);
      }
      const auto json = nlohmann::json::parse(answer, nullptr, false);
      if (json.is_object() && json.contains("error")) {
        const std::string what = json["error"].get<std::string>();
        // An advert event for an advert that is not there is the SDK's refusal, not the game's fault.
        if (batch[i].rfind("ad ", 0) == 0 && what.rfind("there is no current", 0) == 0) {
          ++refusedAds;
        } else {
          ++errors;
          fail("command " + std::to_string(commands) + " (" + batch[i] + ") answered " + answer);
        }
      }
      if (batch[i] == "log" && json.is_array()) {
        for (const auto& line : json) {
          if (line.is_string() && Alarming(line.get<std::string>())) {
            ++alarms;
            fail("log line after command " + std::to_string(commands) + ": " + line.get<std::string>());
          }
        }
      }
    }
    if (pressed >= nextSample || pressed >= presses) {
      samples.emplace_back(pressed, child.ResidentKb());
      if (baselineKb < 0 && pressed >= presses / 10) baselineKb = samples.back().second;
      nextSample += sampleEvery;
    }
  }
  const long finalKb = child.ResidentKb();
  const int status = child.Finish();
  fs::remove_all(dir);

  long peakKb = 0;
  for (const auto& [p, kb] : samples) peakKb = std::max(peakKb, kb);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("soak: %ld presses in %ld commands, %.1f s\n", pressed, commands, seconds);
  std::printf("resident memory (kB) by presses:");
  for (const auto& [p, kb] : samples) std::printf(" %ld:%ld", p, kb);
  std::printf("\nbaseline %ld kB, at the end %ld kB, peak %ld kB, growth %ld kB (allowed %ld)\n", baselineKb, finalKb,
              peakKb, finalKb - baselineKb, allowedGrowthKb);
  std::printf("error answers: %ld (plus %ld advert events refused by the SDK); alarming log lines: %ld; "
              "answers differing from this process: %ld; exit status %d\n",
              errors, refusedAds, alarms, differing, status);
  for (const auto& failure : failures) std::printf("FAIL: %s\n", failure.c_str());
  bool flat = baselineKb > 0 && peakKb - baselineKb <= allowedGrowthKb;
  if (!kMemoryMeasurable) {
    std::printf("memory not judged: the driver runs under AddressSanitizer\n");
    flat = true;
  }
  if (!flat) std::printf("FAIL: memory grew by %ld kB after the baseline\n", peakKb - baselineKb);
  return flat && failures.empty() && status == 0 ? 0 : 1;
}
}  // namespace

// A driver that ends before its time (a crash) is a failure to report, not one to die of.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::printf("FAIL: %s\n", e.what());
    return 1;
  }
}
