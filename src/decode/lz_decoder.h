// LZ77 with two canonical Huffman alphabets per block and four recent
// distances, decoded straight into the dictionary.
#pragma once
#include "common/types.h"

const i32 kMainSymbols = 284;    // 0..255 literals, 256..282 matches, 283 mode change
const i32 kLengthSymbols = 255;  // length - base
const i32 kLzTableBits = 11;
const i32 kSymRecent = 256;      // 256..259: recent distance k = symbol - 256
const i32 kSymNewDist = 260;     // 260..282: new distance of (symbol - 260) significant bits
const i32 kSymModeChange = 283;
// Both write positions stay this far below the dictionary's end for an
// unmasked match copy, and a step stops this far short of its buffer's end,
// because the last match may overshoot by up to 257 bytes.
const i32 kMatchMargin = 259;

extern u16 MainTable[1 << kLzTableBits];
extern u16 MainWidths[kMainSymbols + 1];
extern u16 LengthTable[1 << kLzTableBits];
extern u16 LengthWidths[kLengthSymbols + 1];

extern i32 RecentDist[4];  // distance - 1
extern i32 RecentIndex;    // slot of the most recent one
extern i32 SymbolsLeft;    // symbols left in the current block; 0 = read new tables
extern i32 Produced, ProduceLimit;

bool ReadLzTables();
void DecodeLz();
void PutLiteral(u8 byte);
void CopyMatch(i32 distance, i32 length);
// Decodes up to size - 259 bytes of the entry into buffer (at least 260).
i32 LzDecodeTo(u8* buffer, i32 size);
