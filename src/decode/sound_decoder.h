// Sound modes (3..6): an adaptive linear predictor per channel, residuals
// coded with three Huffman tables per channel, and runs of zero residuals.
#pragma once
#include "common/types.h"
#include "decode/format.h"

struct TDecoder;

struct TSoundChannel {
  i32 ErrA, ErrB;      // running cost of the linear predictor and of repeating the last byte
  i32 SavedA, SavedB;  // subtracted at every 256-byte mark, so old history fades
  i32 Hist[4];         // the last difference, then the last three second differences
  i32 Coef[4];         // predictor weights, -17..17
  i32 Acc[9];          // costs of the eight weight nudges and of none
  u32 Count;           // bytes of the channel decoded
  i32 Last;            // last byte
  i32 Diff;            // last byte - the one before, as a signed byte
  i32 State;           // 0 normal, 2 inside a run of zero residuals, 1 the symbol after a run
  i32 Sym;             // last symbol; the run counter in state 2
  i32 Avg;             // decaying average of recent residual symbols
  u8 High;             // Avg > 40: the channel's second table
};

struct TSoundTable {
  u16 Table[1 << kSoundTableBits];
  u16 Widths[kSoundSymbols + 1];
};

struct TSoundState {
  TSoundChannel Channel[kSoundMaxChannels];
  i32 Layout;      // mode - 3
  i32 TableCount;  // 3 per channel
  u32 SymbolsLeft;  // 0 = read new tables; a count of 0 keeps them to the end of the entry
  TSoundTable Tables[kSoundMaxChannels * kSoundTablesPerChannel];
};

void StartSound(TDecoder& d, i32 mode);
// Decodes whole groups of four bytes (the channel pattern restarts with every
// call) until size, the entry's end or a mode change.
i32 DecodeSound(TDecoder& d, u8* buffer, i32 size);
