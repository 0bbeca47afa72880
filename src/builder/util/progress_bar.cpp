#include "builder/util/progress_bar.h"

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

ProgressBar::ProgressBar(bool wanted, u64 total)
    : active_(wanted && isatty(fileno(stderr))), total_(total) {}

void ProgressBar::SetLabel(const std::string& label) {
  label_ = label.size() > 40 ? "..." + label.substr(label.size() - 37) : label;
  if (active_) Draw();
}

void ProgressBar::Advance(u64 bytes) {
  done_ += bytes;
  int percent = total_ ? (int)(done_ * 100 / total_) : 100;
  if (active_ && percent != lastPercent_) Draw();
}

void ProgressBar::Draw() {
  int percent = total_ ? (int)(done_ * 100 / total_) : 100;
  lastPercent_ = percent;
  int filled = percent * 30 / 100;
  std::fprintf(stderr, "\r[%-30.*s] %3d%% %-40s", filled, "##############################", percent,
               label_.c_str());
  std::fflush(stderr);
}

void ProgressBar::Finish() {
  if (!active_) return;
  std::fprintf(stderr, "\r%-80s\r", "");
  std::fflush(stderr);
}
