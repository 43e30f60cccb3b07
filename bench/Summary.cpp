/*
 * Turns benchmark timings and the results of a separate harness into one Markdown table that sets
 * each figure beside a reference, a ratio and a target. The constructor takes timings and counters
 * by name, LoadHarness may add the harness's JSON, and Print looks everything up, collects
 * finished rows and writes them out in order. LoadHarness has to come before Print, or the rows
 * about the window's process have nothing to show. Throughout, a negative number stands for a
 * figure that was not measured: the lookups return -1, and the formatting turns it into words or a
 * dash, so a partial run still gives a table.
 */
#include "bench/Summary.h"

#include <sched.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "bench/DrawBench.h"
#include "tools/bench_harness/Screens.h"

namespace bench {

namespace {

// The time budget of one frame, about 16.67 ms. The slowest click is held to the whole of it and
// the drawing of a screen to a quarter, about 4.17 ms.
constexpr double kFrameMs = 1000.0 / 60.0;

// The format must take exactly one double. The result is cut at 63 bytes, so long wording is
// joined on outside rather than put in the format.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A time in the unit that suits it.
std::string Time(double ns) {
  // This test has to come first: the -1 of an unmeasured figure is also below 1e3 and would
  // otherwise print as a time.
  if (ns < 0) return "not measured";
  if (ns < 1e3) return Format("%.0f ns", ns);
  // Below ten of a unit two decimals are kept, above it one: 2500 ns gives "2.50 µs" and 25000 ns
  // "25.0 µs". The milliseconds below follow the same rule.
  if (ns < 1e6) return Format(ns < 1e4 ? "%.2f µs" : "%.1f µs", ns / 1e3);
  if (ns < 1e9) return Format(ns < 1e7 ? "%.2f ms" : "%.1f ms", ns / 1e6);
  return Format("%.2f s", ns / 1e9);
}

// a / b, or a dash when either was not measured.
std::string Ratio(double a, double b) {
  // Written as negated comparisons so that a NaN gives the dash too. A zero is allowed on top but
  // not below, where it would divide by zero.
  if (!(a >= 0) || !(b > 0)) return "—";
  const double r = a / b;
  // 3.456 prints as "3.46×" and 12.6 as "13×". This is for reading only: the verdicts in Print
  // compare the unrounded figures, so a ratio shown as 1.50× can still miss a target of 1.5.
  return Format(r < 10 ? "%.2f×" : "%.0f×", r);
}

}  // namespace

// One line of the table, its cells already formatted as text. The fields stand in the order of the
// columns, and the rows are built by position, so a change of order here must be made in each row
// as well.
struct Summary::Row {
  std::string figure, against, ratio, target, holds;
};

// Timings are keyed by benchmark name, in nanoseconds. Counters are keyed by benchmark name, '#'
// and counter name, the form that Counter puts together.
Summary::Summary(std::map<std::string, double> nanoseconds, std::map<std::string, double> counters)
    : ns_(std::move(nanoseconds)), counters_(std::move(counters)) {}

// Looks for an exact key such as "BM_LoadLifeRecord_Sqlite/1#keys". Unlike Ns it has no second
// search by prefix, so the name must include its argument. Gives -1 when there is no such counter.
double Summary::Counter(const std::string& name, const std::string& counter) const {
  auto it = counters_.find(name + "#" + counter);
  return it == counters_.end() ? -1 : it->second;
}

// Keeps the file's text for Print to parse. A file that cannot be opened or parsed does not stop
// the summary: the reason is kept in harnessError_ and shown in the rows that needed the file.
void Summary::LoadHarness(const std::string& file) {
  std::ifstream in(file);
  if (!in) {
    harnessError_ = "no harness results (" + (file.empty() ? std::string("none named") : file) + ")";
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  // Checks the syntax without throwing, so that Print can later parse the kept text without
  // handling an error. An empty file is not valid JSON and ends here as well.
  if (!nlohmann::json::accept(text.str())) {
    harnessError_ = "the harness results in " + file + " cannot be read";
    return;
  }
  harness_ = text.str();
}

// Takes the exact name, or else the first key that continues it with a slash. The slash matters:
// without it "BM_JobPress_BareSqlite" could pick up the timing of
// "BM_JobPress_BareSqlite_Flushed". When several arguments fit, the first in the map's text order
// wins, so callers that need a certain size name it in full.
double Summary::Ns(const std::string& name) const {
  if (auto it = ns_.find(name); it != ns_.end()) return it->second;
  for (const auto& [key, value] : ns_) {
    if (key.rfind(name + "/", 0) == 0) return value;
  }
  return -1;
}

// Describes the processor from the first "model name" line of /proc/cpuinfo, skipping the colon
// and the space after it. Where there is no such line, the name stays "unknown processor".
std::string Machine() {
  std::ifstream cpu("/proc/cpuinfo");
  std::string line, model = "unknown processor";
  while (std::getline(cpu, line)) {
    if (line.rfind("model name", 0) == 0 && line.find(':') != std::string::npos) {
      model = line.substr(line.find(':') + 2);
      break;
    }
  }
  // As `nproc` counts them: the processors this process may run on.
  cpu_set_t set;
  CPU_ZERO(&set);
  // A process held to two processors of eight reports "2 cores", which is what its timings were
  // made on. If the affinity cannot be read, the count of processors online is used instead.
  const long cores = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : ::sysconf(_SC_NPROCESSORS_ONLN);
  return model + ", " + std::to_string(cores) + (cores == 1 ? " core" : " cores") + " (nproc)";
}

// Fills the rows first and writes them at the end. A figure that is not there still gets a row
// with a dash under "holds", so that an unmeasured target stays visible; only the comparison with
// another build is left out altogether.
void Summary::Print(std::ostream& out) const {
  std::vector<Row> rows;
  auto yes = [](bool ok) { return std::string(ok ? "yes" : "**no**"); };
  const auto missing = [](double a, double b) { return a < 0 || b < 0; };

  // Saving.
  const double sqlitePress = Ns("BM_JobPress_SqliteStore"), bare = Ns("BM_JobPress_BareSqlite");
  // The verdict needs both timings. With one at -1 the comparison would still give an answer, so
  // missing is asked first.
  rows.push_back({"one job press (a click on the first office job, as the window gives it) with its save committed (the game's SQLite store, WAL, commits not flushed): " + Time(sqlitePress),
                  "a bare SQLite transaction upserting the same keys: " + Time(bare),
                  Ratio(sqlitePress, bare), "≤ 1.5×", missing(sqlitePress, bare) ? "—" : yes(sqlitePress <= 1.5 * bare)});
  // The file store at the game's own durability: neither flushes a press
  // to the disk as it is saved, so a killed game loses nothing.
  const double unflushed = Ns("BM_JobPress_RewriteStore_Unflushed");
  // Here the ratio is turned round, file store over SQLite, so larger is better: 40 µs against 10
  // µs reads "4.00× faster" and passes the target of 2.
  rows.push_back({"the same press, not flushed at the press (safe when the game is killed; the game makes it durable "
                  "when idle, at most once a second): " + Time(sqlitePress),
                  "the usual file store at the same durability: the whole file rewritten once per press and renamed "
                  "over the old one, not flushed (left to the system's cache): " + Time(unflushed),
                  Ratio(unflushed, sqlitePress) + " faster", "≥ 2× faster",
                  missing(sqlitePress, unflushed) ? "—" : yes(unflushed >= 2 * sqlitePress)});
  // Both flushed at every press: no power cut loses a saved press.
  const double flushedSqlite = Ns("BM_JobPress_BareSqlite_Flushed"), flushedFile = Ns("BM_JobPress_RewriteStore_Flushed");
  rows.push_back({"a flushed SQLite commit of the same keys (safe from a power cut: synchronous=FULL): " +
                      Time(flushedSqlite),
                  "the same file store flushed at every press (written, flushed, renamed, folder flushed): " +
                      Time(flushedFile),
                  Ratio(flushedFile, flushedSqlite) + " faster", "≥ 1× (not slower)",
                  missing(flushedSqlite, flushedFile) ? "—" : yes(flushedFile >= flushedSqlite)});
  const double memoryPress = Ns("BM_JobPress_MemoryStore"), empty = Ns("BM_EmptyHandler_EventLoop");
  // The target is an absolute 2000 ns, so the verdict needs only the press itself. The empty
  // handler serves the ratio alone.
  rows.push_back({"one job press, in-memory store: " + Time(memoryPress),
                  "an empty handler through the event loop: " + Time(empty), Ratio(memoryPress, empty),
                  "< 2 µs absolute", memoryPress < 0 ? "—" : yes(memoryPress < 2000)});

  // The window's process.
  nlohmann::json h;
  // Without harness results h stays null. A null value contains no key, so the lookups below then
  // find nothing instead of throwing.
  if (!harness_.empty()) h = nlohmann::json::parse(harness_);
  // Reads a number two levels down, and gives -1 when either key is absent or the value is not a
  // number.
  const auto hv = [&h](const char* a, const char* b) {
    return h.contains(a) && h[a].contains(b) && h[a][b].is_number() ? h[a][b].get<double>() : -1.0;
  };
  // What the rows of the harness say in place of a reference when their figures are absent: the
  // reason LoadHarness kept, or plain "not measured".
  const std::string why = harnessError_.empty() ? "not measured" : harnessError_;
  // A program's spread of first frames (median, p25, p75) under `at`; medians negative when missing.
  struct Spread {
    double median = -1, p25 = -1, p75 = -1, worst = -1;
  };
  const auto spread = [](const nlohmann::json& at, const char* program) {
    Spread s;
    if (at.is_object() && at.contains(program) && at[program].is_object()) {
      const auto& v = at[program];
      s = {v.value("median", -1.0), v.value("p25", -1.0), v.value("p75", -1.0), v.value("worst", -1.0)};
    }
    return s;
  };
  // The harness gives milliseconds while Time takes nanoseconds, hence the 1e6. The quartiles are
  // printed as they come: 42.5, 40.1 and 45 give "42.5 ms (middle half 40.1–45.0 ms)".
  const auto ms = [](const Spread& s) {
    return Time(s.median * 1e6) + " (middle half " + Format("%.1f", s.p25) + "–" + Format("%.1f ms)", s.p75);
  };
  // Follows the keys down from the root and returns a copy of what it finds, or null at the first
  // gap. Each key is checked before it is read, because indexing a const JSON object with an
  // absent key is not allowed.
  const auto node = [&h](std::initializer_list<const char*> path) {
    const nlohmann::json* at = &h;
    for (const char* key : path) {
      if (!at->is_object() || !at->contains(key)) return nlohmann::json();
      at = &(*at)[key];
    }
    return *at;
  };
  const std::string textFloor = "the text floor (the minimal program with the game's font found through fontconfig and "
                                "thirty lines of text drawn)";
  // The first frame beside the text floor and the minimal program, in one set of rounds.
  bool firstFloor = true;
  // Adds one row against the text floor and, when bare is set, a second against the minimal
  // program. The figures must come from the same rounds for the ratio to mean anything, so all
  // three are read from the one node.
  const auto startRows = [&](const std::string& what, const nlohmann::json& at, const std::string& why2, bool bare) {
    const Spread game = spread(at, "game"), text = spread(at, "text"), minimal = spread(at, "minimal");
    // The minimal program's figure is required even when bare is false and no row would show it.
    if (missing(game.median, text.median) || minimal.median < 0) {
      rows.push_back({what, why2, "—", "≤ 1.2× text floor", "—"});
      return;
    }
    // The floor is explained in full once. The flag is cleared only past the early return above,
    // so the explanation goes to the first start row that has figures.
    const std::string floorName = rows.empty() || !firstFloor ? "the text floor, in the same rounds" : textFloor;
    firstFloor = false;
    rows.push_back({what + ": " + ms(game), floorName + ": " + ms(text), Ratio(game.median, text.median), "≤ 1.2×",
                    yes(game.median <= 1.2 * text.median)});
    if (bare) {
      // The four rows on saving and the row just pushed make five at the first start measured, so
      // the count is below six and the full description is used. Rows added earlier in the table
      // shift this number.
      rows.push_back({"the same first frame: " + Time(game.median * 1e6),
                      std::string(rows.size() < 6 ? "a minimal SDL program that opens a window and presents one frame"
                                                  : "the minimal SDL program") + ": " + ms(minimal),
                      Ratio(game.median, minimal.median), "≤ 2.5×", yes(game.median <= 2.5 * minimal.median)});
    }
  };
  startRows("process start to first frame presented (stamped at SDL_RenderPresent), offscreen, software renderer, main screen",
            node({"firstFrameMs"}), why, true);
  startRows("the first start: the same with the game's font cache empty (every program given an empty cache folder)",
            node({"coldFirstFrameMs"}), why, true);
  // Another build timed in the same rounds (lifesim_harness --beside).
  for (const char* rounds : {"firstFrameMs", "coldFirstFrameMs"}) {
    const Spread game = spread(node({rounds}), "game"), beside = spread(node({rounds}), "beside");
    // These figures exist only when the harness was asked to time a second build, so their absence
    // is normal and adds no row.
    if (beside.median < 0 || game.median < 0) continue;
    rows.push_back({std::string("the same first frame") + (rounds[0] == 'c' ? " (the first start)" : "") +
                        ", this build: " + ms(game),
                    "the other build timed in the same rounds (--beside): " + ms(beside), Ratio(game.median, beside.median),
                    "report", "—"});
  }
  // The processor counts are the JSON keys, hence strings. The comparison with the minimal program
  // is left out of these rows.
  for (const char* n : {"1", "2"}) {
    const nlohmann::json at = node({"processorsFirstFrameMs", n});
    const std::string list = at.is_object() ? at.value("processors", std::string("?")) : "?";
    startRows(std::string("the same first frame on ") + (n[0] == '1' ? "one processor" : "two processors") + " (" +
                  list + ")",
              at, why, false);
  }
  const double peak = hv("peakKiB", "game"), peakFloor = hv("peakKiB", "minimal");
  if (missing(peak, peakFloor)) {
    rows.push_back({"peak memory (VmHWM) of the window process on every screen", why, "—", "≤ 2×", "—"});
  } else {
    std::string lowest;
    double lowestKiB = -1;
    // The highest screen is named by the harness, but the lowest is searched for here. The -1
    // means none seen yet, and on a tie the first screen stays.
    for (const auto& [screen, kib] : h["peakKiB"]["screens"].items()) {
      if (lowestKiB < 0 || kib.get<double>() < lowestKiB) lowestKiB = kib.get<double>(), lowest = screen;
    }
    // Memory comes in KiB and is shown in MiB. Only the peak labelled highest is judged: if that
    // is within twice the minimal program, the lower ones are too.
    rows.push_back({"peak memory (VmHWM) of the window process on every screen, offscreen: highest " +
                        h["peakKiB"].value("highest", std::string("?")) + " " + Format("%.1f MiB", peak / 1024) +
                        ", lowest " + lowest + " " + Format("%.1f MiB", lowestKiB / 1024),
                    "the same minimal SDL program: " + Format("%.1f MiB", peakFloor / 1024),
                    Ratio(peak, peakFloor) + " (highest)", "≤ 2× on every screen", yes(peak <= 2 * peakFloor)});
  }
  // Processor time is counted in ticks of 10 ms: below one tick both are at the floor.
  const double tick = 10;
  // Adds a row for processor time and one for wake-ups. wakeTarget says whether the wake-ups are
  // judged or only shown.
  const auto idleRows = [&](const std::string& where, const nlohmann::json& at, bool wakeTarget) {
    const double idle = at.is_object() && at.contains("game") ? at["game"].value("cpuMs", -1.0) : -1.0;
    const double idleFloor = at.is_object() && at.contains("minimal") ? at["minimal"].value("cpuMs", -1.0) : -1.0;
    if (missing(idle, idleFloor)) {
      rows.push_back({"processor time and wake-ups of the idle window, " + where, why, "—", "≤ 2×", "—"});
      return;
    }
    const double seconds = at.value("seconds", 0.0);
    const double wakes = at["game"].value("wakeUpsPerSecond", -1.0), wakesFloor = at["minimal"].value("wakeUpsPerSecond", -1.0);
    // The floor is raised to one tick, since an idle program may well count 0 ms. With a floor of
    // 0, a game at 20 ms gives 2.00× and holds, while 30 ms does not.
    rows.push_back({"processor time of the window left idle on the main screen for " + Format("%.0f s", seconds) + ", " +
                        where + ": " + Format("%.0f ms", idle),
                    "the minimal SDL program waiting for events over the same seconds: " + Format("%.0f ms", idleFloor),
                    Ratio(idle, std::max(idleFloor, tick)), "≤ 2×", yes(idle <= 2 * std::max(idleFloor, tick))});
    // A minimal program that never wakes gives no ratio, so the target is absolute: less than 0.05
    // a second, which prints as 0.0.
    rows.push_back({"wake-ups of the idle window's threads, all together (voluntary context switches), " + where + ": " +
                        Format("%.1f a second", wakes),
                    "the minimal program's: " + Format("%.1f a second", wakesFloor),
                    wakesFloor > 0 ? Ratio(wakes, wakesFloor) : "—",
                    wakeTarget ? "0 a second, as the minimal program" : "for reference (SDL's offscreen driver polls every millisecond)",
                    wakeTarget ? yes(wakes < 0.05) : "—"});
  };
  idleRows("offscreen", node({"idle"}), false);

  // A real display.
  const nlohmann::json display = node({"realDisplay"});
  // The harness's own reason for having no display figures goes before the general one.
  const std::string noDisplay = display.is_object() && display.contains("why")
                                    ? "not measured: " + display.value("why", std::string())
                                    : why;
  const std::string onDisplay = display.is_object() ? display.value("display", std::string("a display")) : "a display";
  startRows("process start to first frame presented on " + onDisplay + ", SDL's default renderer", node({"realDisplay", "firstFrameMs"}),
            noDisplay, true);
  const nlohmann::json displayPeak = node({"realDisplay", "peakKiB"});
  if (!displayPeak.is_object() || !displayPeak.contains("game")) {
    rows.push_back({"peak memory (VmHWM) of the window on " + onDisplay, noDisplay, "—", "≤ 2×", "—"});
  } else {
    const double g = displayPeak.value("game", -1.0), m = displayPeak.value("minimal", -1.0);
    rows.push_back({"peak memory (VmHWM) of the window on " + onDisplay + ", main screen: " + Format("%.1f MiB", g / 1024),
                    "the minimal SDL program on the same display: " + Format("%.1f MiB", m / 1024), Ratio(g, m), "≤ 2×",
                    yes(g <= 2 * m)});
  }
  if (display.is_object() && display.contains("idle")) {
    idleRows("on " + onDisplay, display["idle"], true);
  } else {
    rows.push_back({"processor time and wake-ups of the idle window on a display", noDisplay, "—", "0 wake-ups a second", "—"});
  }
  const nlohmann::json clicks = node({"realDisplay", "clickMs"});
  const Spread click = spread(clicks, "game"), clickFloor = spread(clicks, "minimal");
  if (missing(click.median, clickFloor.median)) {
    rows.push_back({"a click (XTest) to the next frame presented", noDisplay, "—", "≤ 2× median; worst ≤ one 60 Hz frame", "—"});
  } else {
    // Both conditions must hold. A median of 12 ms against 8 ms is within 2×, but a worst click of
    // 18 ms still fails, being longer than one frame.
    rows.push_back({"a click (XTest) on the main screen's jobs or items button to the next frame presented, on " + onDisplay +
                        ": " + ms(click) + ", worst " + Time(click.worst * 1e6),
                    "the minimal program redrawing on a click: " + ms(clickFloor) + ", worst " + Time(clickFloor.worst * 1e6),
                    Ratio(click.median, clickFloor.median), "≤ 2× at the median; worst ≤ 16.7 ms",
                    yes(click.median <= 2 * clickFloor.median && click.worst <= kFrameMs)});
  }

  // Drawing.
  const std::string busiest = benchharness::BusiestScreen().name;
  // The name comes from the same function that names the benchmarks, so the lookup follows any
  // change in the naming.
  const double draw = Ns(DrawBenchmarkName(busiest));
  std::string slowest;
  double slowestNs = -1;
  for (const auto& s : benchharness::PlayerScreens()) {
    const double t = Ns(DrawBenchmarkName(s.name));
    // Starting from -1 passes over the screens that were not measured, as theirs is -1 too. If
    // none was, slowest stays empty.
    if (t > slowestNs) {
      slowestNs = t;
      slowest = s.name;
    }
  }
  std::string drawFigure = "drawing the busiest screen (" + busiest + ", the most elements), software renderer, 540×960: " + Time(draw);
  // Nanoseconds to milliseconds, then to a percentage of the frame: 2,000,000 ns is 2 ms, or 12%.
  // The verdict allows 25%.
  std::string share = draw < 0 ? "—" : Format("%.0f%% of the frame", 100 * draw / 1e6 / kFrameMs);
  if (!slowest.empty() && slowest != busiest) {
    drawFigure += "; the slowest to draw (" + slowest + "): " + Time(slowestNs);
    share += Format("; slowest %.0f%%", 100 * slowestNs / 1e6 / kFrameMs);
  }
  // The target is held by every screen, the slowest included.
  rows.push_back({drawFigure, "one 60 Hz frame: 16.7 ms", share, "well under one frame (≤ 25% for every screen)",
                  draw < 0 ? "—" : yes(std::max(draw, slowestNs) / 1e6 <= kFrameMs / 4)});

  // The log overlay.
  const double log100k = Ns("BM_LogLineAfter/100000"), log1k = Ns("BM_LogLineAfter/1000");
  // A hundred times as many lines lie behind the first figure. A cost in proportion to them would
  // show as about 100×, so a ratio within 2 means that an append hardly depends on the length of
  // the log.
  rows.push_back({"one log line appended after 100,000 lines: " + Time(log100k),
                  "one appended after 1,000: " + Time(log1k), Ratio(log100k, log1k), "≤ 2×",
                  missing(log100k, log1k) ? "—" : yes(log100k <= 2 * log1k)});
  const double frame100k = Ns("BM_LogLineWithFrameAfter/100000"), frame1k = Ns("BM_LogLineWithFrameAfter/1000");
  rows.push_back({"the same line with the end of its frame, which adds the new entry to the overlay's label: " +
                      Time(frame100k),
                  "the same after 1,000 lines: " + Time(frame1k), Ratio(frame100k, frame1k), "for reference", "—"});
  const double drawn100k = Ns("BM_LogLineDrawnAfter/100000"), drawn1k = Ns("BM_LogLineDrawnAfter/1000");
  rows.push_back({"a frame that adds one line to the log overlay, drawn over the main screen, after 100,000 lines: " +
                      Time(drawn100k),
                  "the same frame after 1,000 lines: " + Time(drawn1k), Ratio(drawn100k, drawn1k), "≤ 2×",
                  missing(drawn100k, drawn1k) ? "—" : yes(drawn100k <= 2 * drawn1k)});

  // The driver.
  const double viaDriver = hv("life", "driverProcessMs"), inProcess = hv("life", "inProcessMs");
  if (missing(viaDriver, inProcess)) {
    rows.push_back({"a scripted 10-year life through the driver (process)", why, "—", "report", "—"});
  } else {
    // This figure is shown but not judged, and not required above: if it is absent, the negative
    // value makes Time say "not measured".
    const double handle = hv("life", "driverHandleMs");
    const int commands = h["life"].value("commands", 0);
    rows.push_back({"a scripted 10-year life (" + std::to_string(commands) + " commands) through the driver's process: " +
                        Time(viaDriver * 1e6),
                    "the same presses called in-process (Game::Press, SQLite store): " + Time(inProcess * 1e6) +
                        "; driver commands in-process: " + Time(handle * 1e6),
                    Ratio(viaDriver, inProcess), "report; overhead small (≤ 1.5×)", yes(viaDriver <= 1.5 * inProcess)});
  }

  // Start-up load.
  const double x1 = Ns("BM_LoadLifeRecord_Sqlite/1"), x10 = Ns("BM_LoadLifeRecord_Sqlite/10"),
               x100 = Ns("BM_LoadLifeRecord_Sqlite/100");
  const double k1 = Counter("BM_LoadLifeRecord_Sqlite/1", "keys"), k10 = Counter("BM_LoadLifeRecord_Sqlite/10", "keys"),
               k100 = Counter("BM_LoadLifeRecord_Sqlite/100", "keys");
  // An absent counter is -1, so testing the key counts for zero or less covers both that and a
  // division by zero in the verdict.
  if (missing(x1, x100) || x10 < 0 || k1 <= 0 || k100 <= 0) {
    rows.push_back({"start-up load of the life record", "not measured", "—", "report", "—"});
  } else {
    // The part that grows: what each key adds beyond the configured record.
    const double perKey = (x100 - x1) / (k100 - k1);
    // Taking the difference cancels the fixed cost of opening the store. If 100 keys load in 1 ms
    // and 10,000 in 10.9 ms, that is 9.9 ms over 9,900 keys, or 1.00 µs a key. The verdict
    // compares growth: 10.9 times the time for 100 times the keys holds.
    rows.push_back({"start-up load of the life record (store opened, checked and read; record built), arrays as configured (" +
                        Format("%.0f", k1) + " keys): " + Time(x1),
                    "arrays ×10 (" + Format("%.0f", k10) + " keys): " + Time(x10) + "; ×100 (" + Format("%.0f", k100) +
                        " keys): " + Time(x100) + "; about " + Time(perKey) + " a key",
                    Ratio(x10, x1) + " / " + Ratio(x100, x1), "report; grows at most in proportion to the keys",
                    yes(x100 / x1 <= k100 / k1)});
  }

  // The life's history.
  const double page1k = Ns("BM_HistoryPage/1000"), page100k = Ns("BM_HistoryPage/100000");
  // The page is the same size in both, so the ratio shows only what the length of the history
  // costs.
  rows.push_back({"one page (10 entries) of the Your Life view read from a 100,000-entry history: " + Time(page100k),
                  "the same from a 1,000-entry history: " + Time(page1k), Ratio(page100k, page1k), "≤ 2×",
                  missing(page100k, page1k) ? "—" : yes(page100k <= 2 * page1k)});
  const double open1k = Ns("BM_OpenWithHistory/1000"), open100k = Ns("BM_OpenWithHistory/100000");
  rows.push_back({"the store opened with a 100,000-entry history and checked whole, first page read: " + Time(open100k),
                  "the same with 1,000 entries: " + Time(open1k), Ratio(open100k, open1k),
                  "report (the check reads the whole file)", "—"});
  const double later1k = Ns("BM_OpenWithHistory_CheckLater/1000"), later100k = Ns("BM_OpenWithHistory_CheckLater/100000");
  rows.push_back({"the same as the window opens it, the check left for once the first frame is out: " + Time(later100k),
                  "the same with 1,000 entries: " + Time(later1k), Ratio(later100k, later1k), "≤ 2×",
                  missing(later100k, later1k) ? "—" : yes(later100k <= 2 * later1k)});
  const nlohmann::json history = node({"longHistory"});
  // In this node "long" is the game with the long history and "game" the one without. Only the
  // first is judged; the other stands in brackets for comparison.
  const Spread longStart = spread(node({"longHistory", "firstFrameMs"}), "long"),
               shortStart = spread(node({"longHistory", "firstFrameMs"}), "game"),
               historyText = spread(node({"longHistory", "firstFrameMs"}), "text");
  const std::string entries = history.is_object() ? Format("%.0f", history.value("entries", 0.0)) : "?";
  if (missing(longStart.median, historyText.median)) {
    rows.push_back({"the first frame with a long history", why, "—", "≤ 1.2× text floor", "—"});
  } else {
    rows.push_back({"process start to first frame presented, offscreen, with " + entries + " history entries: " +
                        ms(longStart) + " (" + Time(shortStart.median * 1e6) + " without, in the same rounds)",
                    "the text floor, in the same rounds: " + ms(historyText), Ratio(longStart.median, historyText.median),
                    "≤ 1.2×", yes(longStart.median <= 1.2 * historyText.median)});
  }
  const nlohmann::json historyPeak = node({"longHistory", "peakKiB"});
  if (!historyPeak.is_object() || !historyPeak.contains("long")) {
    rows.push_back({"peak memory with a long history", why, "—", "≤ 2×", "—"});
  } else {
    // As with the first frame, the figure without history is only shown, and the verdict sets the
    // long history against the minimal program.
    const double l = historyPeak.value("long", -1.0), g = historyPeak.value("game", -1.0), m = historyPeak.value("minimal", -1.0);
    rows.push_back({"peak memory (VmHWM) of the main screen with " + entries + " history entries, offscreen: " +
                        Format("%.1f MiB", l / 1024) + Format(" (%.1f MiB without)", g / 1024),
                    "the minimal SDL program: " + Format("%.1f MiB", m / 1024), Ratio(l, m), "≤ 2×", yes(l <= 2 * m)});
  }

  // The blank lines keep the heading and the table apart from whatever was written to the stream
  // before, as Markdown needs.
  out << "\n## lifesim benchmarks\n\nMeasured on: " << Machine() << ".\n\n";
  out << "| figure | measured against | ratio | target | holds |\n|---|---|---|---|---|\n";
  for (const auto& r : rows) {
    // Cells go out as they are, so a text put in a row must not hold a '|' or a line break, which
    // would break up the table.
    out << "| " << r.figure << " | " << r.against << " | " << r.ratio << " | " << r.target << " | " << r.holds << " |\n";
  }
  out << "\nAbsolute times vary from machine to machine; the ratios are what the targets are set on.\n";
}

}  // namespace bench
