// LZ77 with two canonical Huffman alphabets per block and four recent
// distances, decoded straight into the dictionary.
#pragma once
#include "common/types.h"
#include "decode/format.h"

struct TDecoder;

// Both write positions stay this far below the dictionary's end for an
// unmasked match copy, and a step stops this far short of its buffer's end,
// because the last match may overshoot by up to 257 bytes.
const i32 kMatchMargin = 259;

// The tables of the current block: the symbol tables and widths as sent, and
// each symbol table again with the width folded in (and, in the main table,
// two literals where both codes fit in the index), one lookup per symbol.
struct TLzTables {
  u16 MainTable[1 << kLzTableBits];
  u16 MainWidths[kMainSymbols + 1];
  u16 LengthTable[1 << kLzTableBits];
  u16 LengthWidths[kLengthSymbols + 1];
  u32 MainFast[1 << kLzTableBits];
  u16 LengthFast[1 << kLzTableBits];
  // No code of either table is longer than kLzTableBits bits, as in every
  // block a sound stream holds; damaged ones go the careful way.
  u8 FastUsable;
  u8 FastBuilt;  // MainFast and LengthFast are those of the current block
  // Entries of MainTable and LengthTable filled by whole codes, from the start.
  i16 MainFilled, LengthFilled;
};

bool ReadLzTables(TDecoder& d);
void DecodeLz(TDecoder& d);
// Decodes up to size - 259 bytes of the entry into buffer (at least 260).
// With `inPlace`, output that lies in one piece in the dictionary stays there
// and *inPlace points at it; else it is copied and *inPlace = buffer.
i32 LzDecodeTo(TDecoder& d, u8* buffer, i32 size, const u8** inPlace = nullptr);
