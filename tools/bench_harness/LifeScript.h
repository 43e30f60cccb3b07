#pragma once
// A scripted life of ten years, as driver commands: a character is made,
// works the first office job until shoes can be bought, then the second one
// day after day, and goes shopping for noodles and painkillers whenever
// hunger or health runs low. Played through the driver's process or called
// in this process, the same commands give the same life.
#include <string>
#include <vector>

namespace benchharness {

// The command that asks for the character's age in years at the end.
inline constexpr const char* kAgeQuery = "get GameManager.dataNew.player.years";
// The age the scripted life reaches: eighteen at the start, ten years on.
inline constexpr int kAgeAtEnd = 28;

// The commands ("type ..." and "press ..."), without the age query. Built
// once by playing the life on a store in memory.
const std::vector<std::string>& TenYearLife();

// Plays the commands as a player would, with Game::Press, on a new SQLite
// store at storePath: the store opens, the game starts, the life is played
// and everything is closed again. Returns the age reached.
int PlayInProcess(const std::vector<std::string>& commands, const std::string& storePath);

// The same through the driver's command handling in this process (no
// process, no pipes). Returns the age reached.
int PlayThroughDriverHandle(const std::vector<std::string>& commands, const std::string& storePath);

}  // namespace benchharness
