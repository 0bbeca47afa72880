// A one-line progress bar on stderr, drawn only when stderr is a terminal.
#pragma once
#include <string>

#include "common/types.h"

class ProgressBar {
 public:
  ProgressBar(bool wanted, u64 total);
  void SetLabel(const std::string& label);
  void Advance(u64 bytes);
  void Finish();

 private:
  void Draw();
  bool active_;
  u64 total_, done_ = 0;
  int lastPercent_ = -1;
  std::string label_;
};
