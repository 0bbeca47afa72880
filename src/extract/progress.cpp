/*
 * Turns decoded byte counts into a percentage for the host's bar. It counts the whole run in a
 * single-volume archive and the current file otherwise, and it calls the host only when the value
 * changes.
 */
#include "extract/progress.h"

#include "decode/decoder.h"
#include "extract/extract_host.h"

namespace {

// Halves go to the even neighbour, as the floating-point unit rounds by default.
i32 RoundHalfEven(double value) {
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return (i32)-2147483647 - 1;
  double down = (double)(i64)value;
  if (down > value) down -= 1;  // truncation went up for negative values
  double fraction = value - down;
  i64 result = (i64)down;
  // A fraction of exactly one half goes up only from an odd value: 37.5 gives 38, and 12.5 gives
  // 12.
  if (fraction > 0.5 || (fraction == 0.5 && (result & 1) != 0)) result += 1;
  return (i32)result;
}

const u64 kLimit31 = 0x80000000u;

}  // namespace

i32 ProgressPercent(u64 done, u64 total) {
  if (total == 0) return 0;
  if (done < kLimit31 && total < kLimit31) return RoundHalfEven((double)done / (double)total * 100.0);
  // Taking both counts in 64 KB units keeps the division within 32-bit values.
  i32 doneUnits = (i32)(u32)(done >> 16);
  i32 totalUnits = (i32)(u32)(total >> 16);
  if (totalUnits == 0) return 0;
  return RoundHalfEven((double)doneUnits / (double)totalUnits * 100.0);
}

void UpdateProgress(TProgress& progress, const TDecoder& decoder) {
  if (!progress.Host) return;
  i32 percent = progress.SingleVolume ? ProgressPercent(decoder.RunDone, progress.TotalSize)
                                      : ProgressPercent(decoder.FileDone, progress.CurrentFileSize);
  if (percent == progress.LastPercent) return;
  // A value outside 0 to 100 is not shown but is still remembered, so the same value is not
  // handled again.
  if (percent >= 0 && percent <= 100) progress.Host->SetProgress(percent);
  progress.Host->ProcessMessages();
  progress.LastPercent = percent;
}
