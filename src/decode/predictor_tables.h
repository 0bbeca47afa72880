// Small tables the sound and picture predictors price their guesses with,
// built once per run.
#pragma once
#include "common/types.h"

struct TPredictorTables {
  u8 BitLengths[256];  // significant bits of i: 0 for 0, 1 for 1, 2 for 2..3, ... 8 for 128..255
  u8 ZigzagBits[256];  // of a byte taken as signed v: bits of 2v (v >= 0) or of -2v - 1
  u8 AbsBits[257];     // of a byte taken as signed: bits of its absolute value (8 for 0x80)
};

void BuildPredictorTables(TPredictorTables& t);
