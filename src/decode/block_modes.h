// Method 2: LZ77 segments separated by mode changes. Only plain LZ77 (mode 0)
// is decoded so far; a change to any other mode ends the entry.
#pragma once
#include "common/types.h"

struct TDecoder;
struct TBitInput;

// The block modes' state, reset at the start of every entry. The filters and
// predictors keep what they carry from segment to segment here.
struct TBlockModes {
  i32 RequestedMode;  // named by the last mode-change code
};

void ResetBlockModes(TBlockModes& modes);
// Reads the next mode and its parameters after a mode-change code (the hook
// every mode's decoder calls when its segment ends).
void ReadModeChange(TBitInput& in, TBlockModes& modes);
i32 DecodeBlocked(TDecoder& d, u8* buffer, i32 size);
