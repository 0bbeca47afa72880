/*
 * Fills the predictor tables once: bit counts, the zigzag and absolute bit lengths taken from
 * them, the gradient quantiser and the reciprocals for division.
 */
#include "decode/predictor_tables.h"

namespace {

i8 QuantiseGradient(i32 v) {
  if (v <= -21) return -4;
  if (v <= -7) return -3;
  if (v <= -3) return -2;
  if (v <= -1) return -1;
  if (v == 0) return 0;
  if (v <= 2) return 1;
  if (v <= 6) return 2;
  if (v <= 20) return 3;
  return 4;
}

}  // namespace

void BuildPredictorTables(TPredictorTables& t) {
  for (i32 i = 0; i < 256; i++) {
    u8 bits = 0;
    while ((i >> bits) != 0) bits++;
    t.BitLengths[i] = bits;
  }
  // As a signed byte, 256 - i is -i, so both share i's bit count; i = 128 covers 0x80 itself.
  for (i32 i = 0; i <= 128; i++) t.AbsBits[i] = t.AbsBits[256 - i] = t.BitLengths[i];
  for (i32 b = 0; b < 256; b++) {
    i32 v = (i8)b;
    t.ZigzagBits[b] = v >= 0 ? t.BitLengths[2 * v] : t.BitLengths[-2 * v - 1];
  }
  for (i32 v = -kGradientOffset; v <= kGradientOffset; v++) t.Gradient[v + kGradientOffset] = QuantiseGradient(v);
  t.Reciprocal[0] = 0;
  // Rounding up keeps the quotient exact: for n = 3 the entry is 5592406, and (9 * 5592406) >> 24
  // is 3.
  for (u32 n = 1; n < 256; n++) t.Reciprocal[n] = (u32)((((u64)1 << 24) + n - 1) / n);
}
