// Progress of a build on stderr. On a terminal, one line redrawn in place;
// without one (a CI log, a file) plain lines, one at each tenth of the work
// and one every few seconds while a large file takes long, so that a log shows
// progress as it goes and stays short for any number of files.
#pragma once
#include <cstdio>
#include <functional>
#include <string>

#include "common/types.h"

class ProgressBar {
 public:
  enum class Style { None, Redrawn, Lines };
  // Seconds from any fixed start; the tests give their own clock.
  using Clock = std::function<double()>;

  // wanted: progress at all; the style follows from whether stderr is a terminal.
  ProgressBar(bool wanted, u64 total);
  ProgressBar(Style style, u64 total, std::FILE* out, Clock clock);
  void SetLabel(const std::string& label);
  void Advance(u64 bytes);
  void Finish();

  static constexpr double kLineInterval = 5.0;    // seconds between lines at most, without a terminal
  static constexpr double kRedrawInterval = 0.1;  // seconds between redraws on a terminal at least

 private:
  int Percent() const;
  void Update(bool labelChanged);
  void Draw();
  void WriteLine(int percent);
  Style style_;
  u64 total_, done_ = 0;
  std::FILE* out_;
  Clock clock_;
  int lastPercent_ = -1;
  double lastOutput_ = -1e9;
  std::string label_;
};
