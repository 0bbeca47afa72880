// Method 2: segments of LZ77 (plain, with the delta filter, with the call
// filter), sound and picture data, each ending with a mode-change code that
// names the next. Every mode's output also goes into the LZ77 dictionary.
#pragma once
#include "common/types.h"
#include "decode/format.h"
#include "decode/picture_decoder.h"
#include "decode/predictor_tables.h"
#include "decode/sound_decoder.h"

struct TDecoder;
struct TBitInput;

// The block modes' state: the scalars are reset at the start of every entry;
// the sound and picture state is set up at every change into those modes.
struct TBlockModes {
  i32 CurrentMode;    // of the segment being delivered
  i32 RequestedMode;  // named by the last mode-change code
  i32 SavedMode;      // to return to after a delta block
  u32 OutputPos;      // bytes delivered for the entry (call addresses are relative to it)
  i32 DeltaDistParam, DeltaLenParam, ExeParam;  // read with the mode change
  // Bytes held back between calls: a delta block being delivered, or the
  // call filter's tail that waits for the bytes after it.
  i32 HeldCount;
  u8 HeldIsDelta;
  i32 DeltaDist, DeltaTotal, DeltaStep, DeltaRow, DeltaCol;
  u8 DeltaAcc;  // running sum of the delta filter, carried from block to block
  // The data cannot go on (a delta block that cannot be completed, a picture
  // row too wide for memory): the entry ends short and fails its check.
  u8 Ended;
  u8 ModesSeen;  // bit m set once mode m (0..7) has delivered, for listings
  TPredictorTables Aux;
  TSoundState Sound;
  TPictureState Picture;
  u8 HeldBuffer[kHeldBufferSize];
};

// At the start of a run: the predictors' tables, built once per decoder.
// EndBlockModes releases the picture rows.
void BeginBlockModes(TBlockModes& modes);
void EndBlockModes(TBlockModes& modes);
void ResetBlockModes(TBlockModes& modes);
// Reads the next mode and its parameters after a mode-change code (the hook
// every mode's decoder calls when its segment ends).
void ReadModeChange(TBitInput& in, TBlockModes& modes);
// Method 2's chunk: bytes delivered, 0 when the entry is complete.
i32 DecodeBlocked(TDecoder& d, u8* buffer, i32 size);
// Modes 0..2: LZ77, then the delta or call filter.
i32 DecodeLzFiltered(TDecoder& d, u8* buffer, i32 size);
