// The kill test: one long scripted life is played by the real driver in a
// child process, which is killed with SIGKILL at hundreds of points of the
// script: right after an answer was read, while one command is being
// answered, and in the middle of a burst of commands. A fourth kind of kill
// lands inside the store's commits themselves: a forked copy of this test
// plays the same script through app::Driver and kills itself just before
// its n-th write to the store's files, n chosen across the whole run.
//
// Each time the store is opened again as the next game would open it, and
// it must hold exactly the state after some whole number of events: never
// half of an event, and never less than the driver had answered. The state
// holds the life's history too (its length and newest entry), so the
// history can never disagree with the record it was committed with.
//
// The states to compare with come from the same script played once in this
// process through app::Driver on a store of its own: every state the store
// committed, caught as the store writes its file, in order.
//
//   kill_test <lifesim> <content dir> [--kills N] [--commands N] [--seed N] [--print-script 1]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/core/Driver.h"
#include "platform/sqlite/sqlite_store.h"
#include "tests/reliability/ChildDriver.h"
#include "tests/reliability/LifeWalk.h"
#include "tests/reliability/Quiet.h"

namespace fs = std::filesystem;
using Snapshot = std::map<std::string, platform::PrefValue>;

namespace {

// The history's part of a state, under names no key of the record can have.
constexpr char kHistoryMark = '\x01';

// What a store holds, as this test compares it: every key and value, and
// how long the history is and what its newest entry says.
Snapshot StateOf(const platform::PrefStore& store) {
  Snapshot state = store.Values();
  state[std::string(1, kHistoryMark) + "history.count"] = static_cast<int>(store.HistoryCount());
  // Read without a query: this runs in the middle of the store's commits.
  const auto newest = store.NewestHistory();
  state[std::string(1, kHistoryMark) + "history.newest"] =
      !newest ? std::string()
              : std::to_string(newest->life) + " " + std::to_string(newest->years) + " " +
                    std::to_string(newest->days) + " " + newest->kind + " " + newest->text;
  return state;
}

bool IsHistoryPart(const std::string& key) { return !key.empty() && key[0] == kHistoryMark; }

struct Reference {
  std::vector<std::string> commands, answers;
  // Every distinct state the store held on disk, oldest first; states[0] is the empty store.
  std::vector<Snapshot> states;
  // after[k]: the index in states of the state once k commands were answered
  // (after[0]: once the game had started, before the first command).
  std::vector<std::size_t> after;
  // The writes to the store's files made while the script ran (those of
  // starting the game excepted), for the kills inside a commit.
  long fileWrites = 0;

  void Note(const Snapshot& s) {
    if (states.empty() || states.back() != s) states.push_back(s);
  }
};

void RemoveStore(const fs::path& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path.string() + suffix);
}

// Calls `onWrite` before every write the driver's store makes to its files.
// A restart opens a new store, so it is called again after each.
void HookWrites(app::Driver& driver, std::function<void(platform::PrefStore&)> onWrite) {
  platform::PrefStore* store = &driver.store();
  static_cast<platform::SqlitePrefStore*>(store)->OnFileWrite([store, onWrite] { onWrite(*store); });
}

// Plays the script once in this process and records what the store held after every commit.
Reference Play(const std::string& content, const fs::path& dir, std::uint32_t seed, std::size_t length) {
  const fs::path path = dir / "reference.db";
  RemoveStore(path);
  Reference ref;
  ref.states.emplace_back();
  reliability::QuietStderr quiet;
  app::Driver driver({path.string(), content, nullptr});
  // The store writes its files only while it commits (or while it closes);
  // at each write, what it holds is the state being made durable.
  auto onWrite = [&ref](platform::PrefStore& store) {
    ++ref.fileWrites;
    ref.Note(StateOf(store));
  };
  HookWrites(driver, onWrite);
  ref.Note(StateOf(driver.store()));
  ref.after.push_back(ref.states.size() - 1);
  reliability::LifeWalk walk(seed, reliability::LifeWalk::Restarts::Sometimes);
  while (ref.commands.size() < length) {
    std::string command = walk.Next(driver);
    ref.answers.push_back(driver.Handle(command));
    if (command == "restart") HookWrites(driver, onWrite);
    ref.Note(StateOf(driver.store()));
    ref.after.push_back(ref.states.size() - 1);
    ref.commands.push_back(std::move(command));
  }
  return ref;
}

// Waits without giving the processor away, so the kill lands at a moment
// chosen at random while the driver works.
void Spin(std::chrono::nanoseconds span) {
  const auto until = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < until) {
  }
}

enum class Moment { AfterAnswer, OneUnanswered, InBurst, AtFileWrite };
constexpr int kMoments = 4;

struct Figures {
  int kills = 0;
  int byMoment[kMoments] = {0, 0, 0, 0};
  int inside = 0;        // the store held less than the commands sent: the kill came mid-command
  long eventsLost = 0;   // committed states between what the store held and the last command sent
  long mostLost = 0;
  int torn = 0;          // the store held no state the game ever committed
  int stale = 0;         // the store held less than the driver had answered
  int refused = 0;       // the store could not be opened again
  int differing = 0;     // answers that differ from the reference run
  std::vector<std::string> failures;
};

void Fail(Figures& f, const std::string& what) {
  if (f.failures.size() < 20) f.failures.push_back(what);
}

void CompareAnswers(const Reference& ref, std::size_t from, const std::vector<std::string>& got, Figures& f,
                    const std::string& where) {
  for (std::size_t i = 0; i < got.size() && from + i < ref.answers.size(); ++i) {
    if (got[i] != ref.answers[from + i]) {
      ++f.differing;
      Fail(f, where + ": command " + std::to_string(from + i + 1) + " (" + ref.commands[from + i] + ") answered " +
                  got[i] + ", the reference run " + ref.answers[from + i]);
      return;
    }
  }
}

std::vector<std::string> Slice(const std::vector<std::string>& v, std::size_t from, std::size_t to) {
  return {v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(to)};
}

// Opens the killed game's store as the next game would, and finds the state
// it holds among those the game committed, between the last answer printed
// and the last command sent.
void CheckStore(const Reference& ref, const fs::path& path, std::size_t printed, std::size_t sent, Moment moment,
                const std::string& where, Figures& f) {
  ++f.kills;
  ++f.byMoment[static_cast<int>(moment)];
  if (printed > sent) Fail(f, where + ": more answers than commands");
  Snapshot held;
  try {
    platform::SqlitePrefStore store(path.string());
    held = StateOf(store);
  } catch (const platform::StoreError& e) {
    ++f.refused;
    Fail(f, where + ": the store cannot be opened again: " + e.what());
    return;
  }
  // Before the first answer the game may not have finished starting: the empty store is whole too.
  const std::size_t lowest = printed == 0 ? 0 : ref.after[printed];
  const std::size_t highest = ref.after[std::min(sent, ref.commands.size())];
  for (std::size_t j = highest + 1; j-- > lowest;) {
    if (ref.states[j] == held) {
      const long lost = static_cast<long>(highest - j);
      f.eventsLost += lost;
      f.mostLost = std::max(f.mostLost, lost);
      if (lost > 0) ++f.inside;
      return;
    }
  }
  bool seen = false;
  for (const auto& s : ref.states) seen = seen || s == held;
  if (seen) {
    ++f.stale;
    Fail(f, where + " (" + std::to_string(printed) + " printed): the store holds an older state than was answered");
  } else {
    ++f.torn;
    Fail(f, where + ": the store holds a state that no whole number of events gives");
  }
}

// Plays the first `answered` commands on the real driver, kills it at the chosen moment and checks the store.
void KillDriver(const Reference& ref, const std::string& binary, const std::string& content, const fs::path& path,
                std::size_t answered, Moment moment, std::mt19937& rng, Figures& f) {
  RemoveStore(path);
  const std::string where = "kill " + std::to_string(f.kills + 1) + " after " + std::to_string(answered) + " answers";
  std::size_t sent = answered;
  reliability::ChildDriver child(binary, path.string(), content);
  CompareAnswers(ref, 0, child.Converse(Slice(ref.commands, 0, answered)), f, where);
  const std::size_t n = ref.commands.size();
  if (moment == Moment::OneUnanswered && sent < n) {
    child.Send(ref.commands[sent++]);
    Spin(std::chrono::nanoseconds(std::uniform_int_distribution<long>(0, 120'000)(rng)));
  } else if (moment == Moment::InBurst) {
    const std::size_t burst =
        std::min<std::size_t>(2 + std::uniform_int_distribution<std::size_t>(0, 30)(rng), n - sent);
    for (std::size_t i = 0; i < burst; ++i) child.Send(ref.commands[sent++]);
    Spin(std::chrono::nanoseconds(std::uniform_int_distribution<long>(0, 25'000 * static_cast<long>(burst))(rng)));
  }
  child.Kill();
  const auto unread = child.UnreadAnswers();
  CompareAnswers(ref, answered, unread, f, where);
  CheckStore(ref, path, answered + unread.size(), sent, moment, where, f);
}

// Plays the script in a forked copy of this process, which kills itself just
// before its store's n-th write to its files: inside a commit, with part of
// the transaction written and the rest not.
void KillAtWrite(const Reference& ref, const std::string& content, const fs::path& path, long write, Figures& f) {
  RemoveStore(path);
  const std::string where = "kill " + std::to_string(f.kills + 1) + " before file write " + std::to_string(write);
  int answers[2];
  if (pipe(answers) != 0) {
    Fail(f, where + ": no pipe");
    return;
  }
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(answers[0]);
    reliability::QuietStderr quiet;
    {
      app::Driver driver({path.string(), content, nullptr});
      long writes = 0;
      auto onWrite = [&writes, write](platform::PrefStore&) {
        if (++writes == write) raise(SIGKILL);
      };
      HookWrites(driver, onWrite);
      for (const auto& command : ref.commands) {
        const std::string line = driver.Handle(command) + "\n";
        if (::write(answers[1], line.data(), line.size()) < 0) _exit(3);
        if (command == "restart") HookWrites(driver, onWrite);
      }
      // Closing the store at the end writes too, and may be where the kill falls.
    }
    _exit(0);
  }
  close(answers[1]);
  std::string out;
  char chunk[65536];
  for (ssize_t got; (got = read(answers[0], chunk, sizeof chunk)) != 0;) {
    if (got > 0) out.append(chunk, static_cast<std::size_t>(got));
    if (got < 0 && errno != EINTR) break;
  }
  close(answers[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
    Fail(f, where + ": the game was not killed (status " + std::to_string(status) + ")");
    return;
  }
  std::vector<std::string> printed;
  for (std::size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
    printed.push_back(out.substr(start, end - start));
  }
  CompareAnswers(ref, 0, printed, f, where);
  CheckStore(ref, path, printed.size(), printed.size() + 1, Moment::AtFileWrite, where, f);
}

// The whole script without a kill: the same answers, and at the end of input the last state, on disk.
bool FullRun(const Reference& ref, const std::string& binary, const std::string& content, const fs::path& path,
             Figures& f) {
  RemoveStore(path);
  reliability::ChildDriver child(binary, path.string(), content);
  CompareAnswers(ref, 0, child.Converse(ref.commands), f, "the run without kills");
  const int status = child.Finish();
  if (status != 0) {
    Fail(f, "the run without kills exited with " + std::to_string(status));
    return false;
  }
  platform::SqlitePrefStore store(path.string());
  if (StateOf(store) != ref.states[ref.after.back()]) {
    Fail(f, "the run without kills left a store that differs from the reference run's last state");
    return false;
  }
  return true;
}

// The check must be able to fail: a store that holds half of an event (one
// key of a commit that changed several, and not the others) must be found torn.
bool CatchesHalfEvents(const Reference& ref, const fs::path& path) {
  for (std::size_t i = 1; i + 1 < ref.states.size(); ++i) {
    const Snapshot& before = ref.states[i];
    const Snapshot& after = ref.states[i + 1];
    std::vector<std::string> changed;
    for (const auto& [key, value] : after) {
      if (IsHistoryPart(key)) continue;
      auto it = before.find(key);
      if (it == before.end() || it->second != value) changed.push_back(key);
    }
    if (changed.size() < 2) continue;
    Snapshot half = before;
    half[changed[0]] = after.at(changed[0]);
    bool known = false;
    for (const auto& s : ref.states) known = known || s == half;
    if (known) continue;
    RemoveStore(path);
    {
      platform::SqlitePrefStore store(path.string());
      for (const auto& [key, value] : half) {
        if (IsHistoryPart(key)) continue;
        if (const int* v = std::get_if<int>(&value)) {
          store.SetInt(key, *v);
        } else {
          store.SetString(key, std::get<std::string>(value));
        }
      }
      if (!store.Commit().ok) return false;
    }
    Figures probe;
    CheckStore(ref, path, 0, ref.commands.size(), Moment::AfterAnswer, "probe", probe);
    return probe.torn == 1;
  }
  return false;
}

int Run(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: kill_test <lifesim> <content dir> [--kills N] [--commands N] [--seed N] [--print-script 1]\n");
    return 2;
  }
  const std::string binary = argv[1], content = argv[2];
  int kills = 280;
  std::size_t length = 2500;
  std::uint32_t seed = 9;
  bool printScript = false;
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const long value = std::strtol(argv[i + 1], nullptr, 10);
    if (option == "--kills") kills = static_cast<int>(value);
    if (option == "--commands") length = static_cast<std::size_t>(value);
    if (option == "--seed") seed = static_cast<std::uint32_t>(value);
    if (option == "--print-script") printScript = value != 0;
  }
  signal(SIGPIPE, SIG_IGN);
  const auto started = std::chrono::steady_clock::now();
  const fs::path dir = reliability::ScratchDir("lifesim-kill");

  const Reference ref = Play(content, dir, seed, length);
  if (printScript) {
    for (std::size_t i = 0; i < ref.commands.size(); ++i) {
      std::printf("%s\n= %s\n", ref.commands[i].c_str(), ref.answers[i].c_str());
    }
    fs::remove_all(dir);
    return 0;
  }
  int presses = 0, restarts = 0, deaths = 0;
  for (const auto& command : ref.commands) {
    presses += command.rfind("press ", 0) == 0;
    restarts += command == "restart";
    deaths += command == "press GameManager.RestartLife" || command == "ad video loaded";
  }

  Figures f;
  const fs::path path = dir / "killed.db";
  const bool fullOk = FullRun(ref, binary, content, path, f);
  const bool checkerOk = CatchesHalfEvents(ref, path);
  if (!checkerOk) Fail(f, "a store holding half of an event was not found torn: the check is blind");
  std::mt19937 rng(seed);
  const int perMoment = (kills + kMoments - 1) / kMoments;
  for (int t = 0; t < kills; ++t) {
    // Kill points spread evenly over the script for each kind of kill, each
    // at a random place within its share.
    const auto moment = static_cast<Moment>(t % kMoments);
    const double within = (t / kMoments + std::uniform_real_distribution<double>(0, 1)(rng)) / perMoment;
    if (moment == Moment::AtFileWrite) {
      KillAtWrite(ref, content, path, 1 + static_cast<long>(within * static_cast<double>(ref.fileWrites - 1)), f);
    } else {
      const auto answered = static_cast<std::size_t>(within * static_cast<double>(ref.commands.size()));
      KillDriver(ref, binary, content, path, std::min(answered, ref.commands.size()), moment, rng, f);
    }
  }
  fs::remove_all(dir);

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("kill test: a life of %zu commands (%d presses, %d deaths, %d restarts), %zu committed states, "
              "%ld file writes\n",
              ref.commands.size(), presses, deaths, restarts, ref.states.size() - 1, ref.fileWrites);
  std::printf("kill points: %d (%d right after an answer, %d with one command unanswered, %d in a burst, "
              "%d inside a file write)\n",
              f.kills, f.byMoment[0], f.byMoment[1], f.byMoment[2], f.byMoment[3]);
  std::printf("kills that landed inside a command: %d\n", f.inside);
  std::printf("events lost: %ld in all, at most %ld at one kill, %s\n", f.eventsLost, f.mostLost,
              f.stale == 0 ? "none of them answered" : "SOME OF THEM ANSWERED");
  std::printf("torn events: %d; older than answered: %d; store refused on reopening: %d\n", f.torn, f.stale,
              f.refused);
  std::printf("answers differing from the reference run: %d; run without kills: %s; "
              "a store edited to hold half an event: %s; %.1f s\n",
              f.differing, fullOk ? "same answers and final store" : "FAILED", checkerOk ? "found torn" : "NOT FOUND",
              seconds);
  for (const auto& failure : f.failures) std::printf("FAIL: %s\n", failure.c_str());
  const bool ok = fullOk && f.failures.empty() && f.kills == kills;
  return ok ? 0 : 1;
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
