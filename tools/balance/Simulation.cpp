/*
 * Plays a strategy until it has nothing left to reach, the day limit is met, or too many presses
 * bring no new day. The press listener feeds the log and the loop reads its day count back from
 * there, so the listener must be set before the first press.
 */
#include "tools/balance/Simulation.h"

#include <stdexcept>

#include "tools/balance/Player.h"
#include "tools/balance/Strategy.h"

namespace balance {

RunResult Simulate(const core::Content& content, const RunOptions& options) {
  RunResult result;
  result.strategy = options.strategy;
  // Held on the heap because the log keeps a reference to the economy, which must stay good after
  // the result is returned.
  result.economy = std::make_unique<Economy>(content);
  auto strategy = Strategy::Make(options.strategy, *result.economy);
  if (!strategy) throw std::invalid_argument("no strategy named " + options.strategy);
  result.log = std::make_unique<RunLog>(*result.economy);

  Player player(content);
  player.SetShopsFromWork(strategy->ShopsFromWork());
  RunLog& log = *result.log;
  std::ostream* trace = options.trace;
  player.OnPress([&log, trace](const PressEvent& e) {
    log.Record(e);
    if (trace) {
      *trace << e.index << " day " << log.day() << " " << e.handler << (e.arg.empty() ? "" : " " + e.arg) << " -> cash "
             << e.after.cash << " health " << e.after.health << " hunger " << e.after.hunger
             << (e.died ? " DIED: " + e.deathReason : "") << "\n";
    }
  });
  player.CreateCharacter();

  int lastDay = 0;
  long lastDayPress = 0;
  while (log.day() < options.days) {
    if (player.dead()) {
      player.RestartAfterDeath();
      strategy->NewLife();
      continue;
    }
    if (!strategy->Step(player)) {
      result.finished = true;
      break;
    }
    // The press count restarts with each new day. With a limit of 5000, the 5001st press on one
    // day ends the run.
    if (log.day() != lastDay) {
      lastDay = log.day();
      lastDayPress = player.presses();
    } else if (player.presses() - lastDayPress > options.stuckPresses) {
      result.stopped = "no day passed in " + std::to_string(options.stuckPresses) + " presses";
      break;
    }
  }
  return result;
}

}  // namespace balance
