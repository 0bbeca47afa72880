// The cipher's initial table: 18 round keys, then four substitution boxes of
// 256 words each.
#pragma once
#include "common/types.h"

const i32 kRoundKeys = 18;
const i32 kSboxWords = 256;
const i32 kCipherTableWords = kRoundKeys + 4 * kSboxWords;

// The digits of pi as published for this cipher design, unchanged: the
// fractional part of pi, kCipherTableWords words. Computed on first use;
// kPiTable reads like the constant array it once was.
struct PiTableWords {
  operator const u32*() const;
};
extern const PiTableWords kPiTable;

// Our archives differ from the published table in three words of the first
// substitution box; every encrypting and decrypting side must use these.
struct SboxChange {
  i32 index;
  u32 value;
};
const SboxChange kFormatSboxChanges[3] = {{48, 0x3C6EF372u}, {51, 0xA54FF53Au}, {139, 0x510E527Fu}};
