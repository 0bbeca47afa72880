// The dictionary: the sliding window every method's output goes into and
// LZ77 matches copy from. A run's entries share it, so a match may reach
// into the entries before.
#pragma once
#include "common/types.h"

struct TDictionary {
  u8* Bytes;
  i32 Size, Mask;  // 2^(10 + n) bytes
  i32 Pos;         // next write position
};

// Output that did not come out of the LZ77 step (stored data, sound and
// picture segments), kept for the matches that may follow.
void StoreToDictionary(TDictionary& dict, const u8* buffer, i32 count);
