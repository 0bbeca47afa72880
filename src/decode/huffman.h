// Canonical Huffman tables built from transmitted code widths.
//
// A decode table of width w has 2^w entries; a symbol whose code is k bits
// long fills 2^(w-k) consecutive entries. Codes are handed out from the
// shortest width to the longest, and among equal widths in the order that
// SortWidths leaves the symbols, read from the high index down. That order is
// part of the format: an encoder must assign its codes by running the same
// SortWidths over the same widths.
#pragma once
#include "common/types.h"

// Working arrays of the table builder: the largest alphabet (289) plus the
// spare entry plus a terminating zero key.
const i32 kSortSize = 291;
extern u16 SortKeys[kSortSize];
extern u16 SortSymbols[kSortSize];

// Sorts SortKeys[l..r] into descending order, moving SortSymbols along.
void SortWidths(i32 l, i32 r);
// Fills table (2^w entries) from width[0..n]. False when the code set is
// over-full; that also ends the current LZ77 output step.
bool MakeDecodeTable(i32 w, i32 n, const u16* width, u16* table);
// Reads the widths of an alphabet of alphabetSize symbols into width (room for
// alphabetSize + 1 entries) and builds table (2^w entries, w >= 7) from them.
bool ReadWidths(i32 w, u16* table, u16* width, i32 alphabetSize);
