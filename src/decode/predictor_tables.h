// Small tables the sound and picture predictors price their guesses with,
// built once per run, and the ones that spare the picture loop its
// comparisons and its division.
#pragma once
#include "common/types.h"

// Differences of two bytes, -255..255, index a table from this offset.
const i32 kGradientOffset = 255;

struct TPredictorTables {
  u8 BitLengths[256];  // significant bits of i: 0 for 0, 1 for 1, 2 for 2..3, ... 8 for 128..255
  u8 ZigzagBits[256];  // of a byte taken as signed v: bits of 2v (v >= 0) or of -2v - 1
  u8 AbsBits[257];     // of a byte taken as signed: bits of its absolute value (8 for 0x80)
  // A picture gradient quantised to -4..4, by difference + kGradientOffset.
  i8 Gradient[2 * kGradientOffset + 1];
  // ceil(2^24 / n): for a 16-bit s, (s * Reciprocal[n]) >> 24 is s / n
  // exactly. Entry 0 is unused.
  u32 Reciprocal[256];
  u8 Built;  // set by the first run of a decoder (which starts zeroed)
};

void BuildPredictorTables(TPredictorTables& t);

// s / n for s < 65536 and 1 <= n <= 255, without a division.
inline u32 DivideByTable(const TPredictorTables& t, u32 s, u32 n) {
  return (u32)(((u64)s * t.Reciprocal[n]) >> 24);
}
