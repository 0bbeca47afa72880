#include "decode/predictor_tables.h"

void BuildPredictorTables(TPredictorTables& t) {
  for (i32 i = 0; i < 256; i++) {
    u8 bits = 0;
    while ((i >> bits) != 0) bits++;
    t.BitLengths[i] = bits;
  }
  for (i32 i = 0; i <= 128; i++) t.AbsBits[i] = t.AbsBits[256 - i] = t.BitLengths[i];
  for (i32 b = 0; b < 256; b++) {
    i32 v = (i8)b;
    t.ZigzagBits[b] = v >= 0 ? t.BitLengths[2 * v] : t.BitLengths[-2 * v - 1];
  }
}
