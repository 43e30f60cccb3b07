#include "tools/balance/Chart.h"

#include <algorithm>
#include <cmath>

namespace balance {

namespace {

std::string Money(long long v) {
  if (v >= 1000000000) return "$" + std::to_string(v / 1000000000) + "G";
  if (v >= 1000000) return "$" + std::to_string(v / 1000000) + "M";
  if (v >= 1000) return "$" + std::to_string(v / 1000) + "K";
  return "$" + std::to_string(v);
}

}  // namespace

const std::vector<Rgb>& CashChart::Palette() {
  static const std::vector<Rgb> palette{
      {255, 255, 255},  // background
      {30, 30, 30},     // ink
      {225, 225, 225},  // grid
      {150, 150, 150},  // unlock lines
      {210, 30, 30},    // deaths
      {30, 90, 200},    // curves: careful blue, greedy orange, reckless purple, more green
      {235, 130, 20},
      {140, 60, 170},
      {40, 150, 60},
  };
  return palette;
}

CashChart::CashChart(std::vector<const RunResult*> runs)
    : runs_(std::move(runs)), canvas_(kWidth, kHeight, Palette(), kBackground) {
  long long maxCash = 1;
  for (const auto* run : runs_) {
    maxDay_ = std::max(maxDay_, run->log->day());
    for (const auto& s : run->log->samples()) maxCash = std::max<long long>(maxCash, s.cash);
  }
  decades_ = std::max(2, static_cast<int>(std::ceil(std::log10(static_cast<double>(maxCash) + 1))));
  Axes();
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    const auto colour = static_cast<std::uint8_t>(kFirstCurve + std::min<std::size_t>(i, Palette().size() - kFirstCurve - 1));
    Curve(*runs_[i], colour, i == 0);
  }
}

int CashChart::X(double day) const { return left_ + static_cast<int>(std::lround(day / maxDay_ * (right_ - left_))); }

int CashChart::Y(double cash) const {
  const double v = std::log10(std::max(0.0, cash) + 1) / decades_;
  return bottom_ - static_cast<int>(std::lround(v * (bottom_ - top_)));
}

void CashChart::Axes() {
  Canvas& c = canvas_;
  c.Text(left_, 16, "Cash over game days (log scale)", kInk, 2);
  c.Text(left_, 40, "Squares and dashed lines: the day a job first becomes workable (O = office job, C = criminal job).",
         kInk);
  c.Text(left_, 52, "Red x: a death, after which a new life starts with $5.", kInk);
  // Cash lines at every power of ten.
  for (int k = 0; k <= decades_; ++k) {
    const long long v = k == 0 ? 0 : static_cast<long long>(std::llround(std::pow(10.0, k)));
    const int y = Y(static_cast<double>(v));
    c.Line(left_, y, right_, y, kGrid);
    const std::string label = Money(v);
    c.Text(left_ - 8 - c.TextWidth(label), y - 3, label, kInk);
  }
  // Day lines: every year when the run is long, else at round numbers of days.
  int step = 365;
  if (maxDay_ < 730) {
    const int steps[] = {1, 2, 5, 10, 20, 30, 50, 100};
    step = 100;
    for (int s : steps) {
      if (maxDay_ / s <= 10) {
        step = s;
        break;
      }
    }
  }
  for (int d = 0; d <= maxDay_; d += step) {
    const int x = X(d);
    c.Line(x, top_, x, bottom_, kGrid);
    const std::string label = step == 365 ? (d == 0 ? "0" : std::to_string(d / 365) + "Y") : std::to_string(d);
    c.Text(x - c.TextWidth(label) / 2, bottom_ + 8, label, kInk);
  }
  c.Text((left_ + right_) / 2 - c.TextWidth("game days") / 2, bottom_ + 26, "game days", kInk);
  c.Line(left_, top_, left_, bottom_, kInk);
  c.Line(left_, bottom_, right_, bottom_, kInk);
  // The legend, bottom right inside the plot, clear of the job labels above it.
  int y = bottom_ - 14 - 12 * static_cast<int>(runs_.size());
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    const auto colour = static_cast<std::uint8_t>(kFirstCurve + std::min<std::size_t>(i, Palette().size() - kFirstCurve - 1));
    const std::string& name = runs_[i]->strategy;
    const int x = right_ - c.TextWidth(name) - 22;
    c.Box(x, y, 14, 7, colour);
    c.Text(x + 20, y, name, kInk);
    y += 12;
  }
}

void CashChart::Curve(const RunResult& run, std::uint8_t colour, bool labelled) {
  Canvas& c = canvas_;
  const auto& samples = run.log->samples();
  for (std::size_t i = 1; i < samples.size(); ++i) {
    c.Line(X(samples[i - 1].day), Y(samples[i - 1].cash), X(samples[i].day), Y(samples[i].cash), colour, 2);
  }
  for (const auto& m : run.log->milestones()) {
    if (!m.isJob || m.job == JobRef{false, 1}) continue;  // job 1 needs nothing: it is there from the start
    const int x = X(m.day), y = Y(m.cash);
    if (labelled) {
      c.Line(x, top_ - 4, x, bottom_, kMark, 1, 3);
      // Labels go in the first row above the plot where they fit.
      const std::string code = m.job.Code();
      const int w = c.TextWidth(code);
      std::size_t row = 0;
      while (row < labelRowEnd_.size() && labelRowEnd_[row] > x - w / 2 - 3) ++row;
      if (row == labelRowEnd_.size()) labelRowEnd_.push_back(0);
      labelRowEnd_[row] = x + w / 2;
      c.Text(x - w / 2, top_ - 14 - static_cast<int>(row) * 10, code, kInk);
    }
    c.Box(x - 3, y - 3, 7, 7, kInk);
    c.Box(x - 2, y - 2, 5, 5, colour);
  }
  for (const auto& d : run.log->deaths()) {
    const int x = X(d.day), y = Y(5);
    c.Line(x - 4, y - 4, x + 4, y + 4, kDeath, 2);
    c.Line(x - 4, y + 4, x + 4, y - 4, kDeath, 2);
  }
}

std::string CashChart::Write(const std::string& path) const {
  return canvas_.WritePng(path);
}

}  // namespace balance
