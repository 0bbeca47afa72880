// LZ77 with two canonical Huffman alphabets per block and four recent
// distances, decoded straight into the dictionary.
#pragma once
#include "common/types.h"
#include "decode/bit_input.h"
#include "decode/dictionary.h"
#include "decode/format.h"
#include "decode/huffman.h"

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

// The LZ77 state an entry carries from step to step.
struct TLzState {
  i32 RecentDist[4];  // distance - 1
  i32 RecentIndex;    // slot of the most recent one
  i32 SymbolsLeft;    // symbols left in the current block; 0 = read new tables
  TLzTables Tables;
  THuffmanWork Work;
};

// A new entry: new tables first, and the recent distances all 0.
void StartLz(TLzState& lz);
bool ReadLzTables(TLzState& lz, TBitInput& in);
// One step: symbols into the dictionary until `limit` bytes are produced or
// a mode-change code comes (then `modeChange` is set: the mode and its
// parameters are next in the input). Returns the bytes produced.
i32 DecodeLz(TLzState& lz, TBitInput& in, TDictionary& dict, i32 limit, bool& modeChange);
// Decodes up to size - 259 bytes of the entry (at least 260) into buffer,
// no more than `remaining`, which it counts down. With `inPlace`, output
// that lies in one piece in the dictionary stays there and *inPlace points
// at it; else it is copied and *inPlace = buffer.
i32 LzDecodeTo(TLzState& lz, TBitInput& in, TDictionary& dict, i64& remaining, u8* buffer, i32 size,
               bool& modeChange, const u8** inPlace = nullptr);
