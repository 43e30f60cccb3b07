#pragma once
// A long life played at random but reproducibly: from a seed, it picks each
// next driver command from what a player could do in the game as it stands
// (the buttons that can be clicked now), with jobs weighted heavily so that
// lives run their course to death, revival or a new character. Bank
// transfers, character creation and the video reward come as the short runs
// of commands a player would make.
#include <cstdint>
#include <deque>
#include <random>
#include <string>

namespace app {
class Driver;
}

namespace reliability {

class LifeWalk {
 public:
  enum class Restarts { Never, Sometimes };
  LifeWalk(std::uint32_t seed, Restarts restarts);

  // The next command for the game that `driver` runs, which must have
  // answered every command this walk gave before.
  std::string Next(app::Driver& driver);

 private:
  double Weight(const std::string& button) const;
  std::string Amount(int balance);
  std::string Extra();
  double Uniform() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  std::mt19937 rng_;
  Restarts restarts_;
  std::deque<std::string> queued_;
};

}  // namespace reliability
