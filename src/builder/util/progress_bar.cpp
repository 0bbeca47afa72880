/*
 * Shows build progress on stderr in one of three styles chosen once at construction: none, a bar
 * redrawn in place on a terminal, or plain appended lines. SetLabel and Advance both lead into
 * Update, which uses the percentage and the injected clock to decide whether to output. Draw and
 * WriteLine record the percentage they showed in lastPercent_. Finish clears the bar, or writes a
 * closing 100% line.
 */
#include "builder/util/progress_bar.h"

#include <chrono>

#ifdef _WIN32
#include <io.h>
// The Windows C runtime spells these with a leading underscore.
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace {

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

ProgressBar::Style StyleFor(bool wanted) {
  if (!wanted) return ProgressBar::Style::None;
  return isatty(fileno(stderr)) ? ProgressBar::Style::Redrawn : ProgressBar::Style::Lines;
}

}  // namespace

ProgressBar::ProgressBar(bool wanted, u64 total) : ProgressBar(StyleFor(wanted), total, stderr, SteadySeconds) {}

ProgressBar::ProgressBar(Style style, u64 total, std::FILE* out, Clock clock)
    : style_(style), total_(total), out_(out), clock_(std::move(clock)) {}

// A total of 0 shows as 100%; for example, 250 done of 1000 gives 25.
int ProgressBar::Percent() const { return total_ ? (int)(done_ * 100 / total_) : 100; }

void ProgressBar::SetLabel(const std::string& label) {
  // A long label keeps its last 37 characters after "...", 40 in all, so the end of a path stays
  // visible.
  label_ = label.size() > 40 ? "..." + label.substr(label.size() - 37) : label;
  Update(true);
}

void ProgressBar::Advance(u64 bytes) {
  done_ += bytes;
  Update(false);
}

void ProgressBar::Update(bool labelChanged) {
  if (style_ == Style::None) return;
  int percent = Percent();
  double now = clock_();
  if (style_ == Style::Redrawn) {
    // A new percentage always shows; a new file name only now and then, or
    // 20,000 small files would be 20,000 redraws.
    if (percent != lastPercent_ || (labelChanged && now - lastOutput_ >= kRedrawInterval)) {
      lastOutput_ = now;
      Draw();
    }
    return;
  }
  // lastPercent_ starts at -1, and -1/10 is 0 in C++, so the extra test is what makes the very
  // first update write a line.
  bool nextTenth = percent / 10 > lastPercent_ / 10 || lastPercent_ < 0;
  if (nextTenth || now - lastOutput_ >= kLineInterval) {
    lastOutput_ = now;
    WriteLine(percent);
  }
}

void ProgressBar::Draw() {
  int percent = Percent();
  lastPercent_ = percent;
  // The bar has 30 cells; at 50%, 15 of them are filled, and %.*s takes that many '#' from the
  // string.
  int filled = percent * 30 / 100;
  std::fprintf(out_, "\r[%-30.*s] %3d%% %-40s", filled, "##############################", percent, label_.c_str());
  std::fflush(out_);
}

void ProgressBar::WriteLine(int percent) {
  lastPercent_ = percent;
  std::fprintf(out_, "packing %3d%%  %llu of %llu bytes  %s\n", percent, (unsigned long long)done_,
               (unsigned long long)total_, label_.c_str());
  std::fflush(out_);
}

void ProgressBar::Finish() {
  if (style_ == Style::Redrawn) {
    // The drawn line is at most 78 characters (bar, percentage and a 40-character label), so 80
    // spaces wipe it.
    std::fprintf(out_, "\r%-80s\r", "");
    std::fflush(out_);
  } else if (style_ == Style::Lines && lastPercent_ < 100) {
    done_ = total_;
    WriteLine(100);
  }
}
