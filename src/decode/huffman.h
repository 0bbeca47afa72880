// Canonical Huffman tables built from transmitted code widths.
//
// A decode table of width w has 2^w entries; a symbol whose code is k bits
// long fills 2^(w-k) consecutive entries. Codes are handed out from the
// shortest width to the longest, and among equal widths in the order that
// SortWidths leaves the symbols, read from the high index down. That order is
// part of the format: an encoder must assign its codes by running the same
// SortWidths over the same widths. (Symbols of width 0 get no code; the sort
// leaves them last, in no particular order after the first item, whose symbol
// fills the table when every width is 0.)
#pragma once
#include "common/types.h"
#include "decode/bit_input.h"
#include "decode/format.h"

// Working arrays of the table builder: the largest alphabet (289) plus the
// spare entry plus a terminating zero key.
const i32 kSortSize = 291;
// Each item is a width (key) in the high half and its symbol in the low half,
// so the sort moves one word where it would move two.
struct THuffmanWork {
  u32 SortItems[kSortSize];
};

// Sorts keys[l..r] into descending order, moving symbols along.
void SortWidths(u16* keys, u16* symbols, i32 l, i32 r);
// The same sort over packed items (key << 16 | symbol), comparing keys only.
void SortWidthItems(u32* items, i32 l, i32 r);
// Fills table (2^w entries) from width[0..n]; false when the code set is
// over-full.
bool MakeDecodeTable(THuffmanWork& work, i32 w, i32 n, const u16* width, u16* table);
// Reads the widths of an alphabet of alphabetSize symbols into width (room for
// alphabetSize + 1 entries) and builds table (2^w entries, w >= 7) from them.
// With `filled`, says how many entries from the start the code's runs fill.
bool ReadWidths(TBitInput& in, THuffmanWork& work, i32 w, u16* table, u16* width, i32 alphabetSize,
                i32* filled = nullptr);
