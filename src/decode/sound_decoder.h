// Sound modes (3..6): an adaptive linear predictor per channel, residuals
// coded with three Huffman tables per channel, and runs of zero residuals.
#pragma once
#include "common/types.h"
#include "decode/bit_input.h"
#include "decode/format.h"
#include "decode/predictor_tables.h"
#include "decode/sound_model.h"

// Symbol and code width in one entry, so a symbol costs one lookup.
const i32 kSoundWidthShift = 9;  // symbols 0..288 fit below it
const u16 kSoundSymbolMask = (1 << kSoundWidthShift) - 1;

struct TSoundTable {
  u16 Table[1 << kSoundTableBits];  // symbol | width << kSoundWidthShift
  u16 Widths[kSoundSymbols + 1];
};

struct TSoundState {
  TSoundChannel Channel[kSoundMaxChannels];
  i32 Layout;      // mode - 3
  i32 TableCount;  // 3 per channel
  u32 SymbolsLeft;  // 0 = read new tables; a count of 0 keeps them to the end of the entry
  TSoundTable Tables[kSoundMaxChannels * kSoundTablesPerChannel];
};

void StartSound(TSoundState& s, i32 mode);
// Decodes whole groups of four bytes (the channel pattern restarts with every
// call) until size, the entry's end (`remaining`, which it counts down) or a
// mode-change code (then `modeChange` is set: the mode is next in the input).
i32 DecodeSound(TSoundState& s, const TPredictorTables& aux, TBitInput& in, i64& remaining, u8* buffer, i32 size,
                bool& modeChange);
