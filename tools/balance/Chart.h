#pragma once
// The chart a designer reads at a glance: cash over game days on a log
// scale, one curve a strategy, the days on which jobs first became workable
// marked on each curve and labelled for the first, and deaths as red
// crosses.
#include <string>
#include <vector>

#include "tools/balance/Canvas.h"
#include "tools/balance/Simulation.h"

namespace balance {

class CashChart {
 public:
  static constexpr int kWidth = 1000, kHeight = 600;
  enum Colour : std::uint8_t { kBackground, kInk, kGrid, kMark, kDeath, kFirstCurve };

  explicit CashChart(std::vector<const RunResult*> runs);
  const Canvas& canvas() const { return canvas_; }
  static const std::vector<Rgb>& Palette();
  // Returns an error text, or empty on success.
  std::string Write(const std::string& path) const;

 private:
  int X(double day) const;
  int Y(double cash) const;
  void Axes();
  void Curve(const RunResult& run, std::uint8_t colour, bool labelled);

  std::vector<const RunResult*> runs_;
  Canvas canvas_;
  int left_ = 80, right_ = kWidth - 24, top_ = 120, bottom_ = kHeight - 60;
  int maxDay_ = 1;
  int decades_ = 2;  // the cash axis runs from $0 to 10^decades_
  std::vector<int> labelRowEnd_;
};

}  // namespace balance
