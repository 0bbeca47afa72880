// Method 2: segments of LZ77 (plain, with the delta filter, with the call
// filter), sound and picture data, each ending with a mode-change code that
// names the next. Every mode's output also goes into the LZ77 dictionary.
#pragma once
#include "common/types.h"
#include "decode/bit_input.h"
#include "decode/dictionary.h"
#include "decode/format.h"
#include "decode/lz_decoder.h"
#include "decode/lz_filters.h"
#include "decode/mode_change.h"
#include "decode/picture_decoder.h"
#include "decode/predictor_tables.h"
#include "decode/sound_decoder.h"

// The block modes' state: the scalars and the filters are reset at the start
// of every entry; the sound and picture state is set up at every change into
// those modes.
struct TBlockModes {
  i32 CurrentMode;  // of the segment being delivered
  TModeRequest Request;
  u32 OutputPos;  // bytes delivered for the entry (call addresses are relative to it)
  // The data cannot go on (a delta block that cannot be completed, a picture
  // row too wide for memory): the entry ends short and fails its check.
  u8 Ended;
  u8 ModesSeen;  // bit m set once mode m (0..7) has delivered, for listings
  TPredictorTables Aux;
  TLzFilters Filters;
  TSoundState Sound;
  TPictureState Picture;
};

// At the start of a run: the predictors' tables, built once per decoder.
// EndBlockModes releases the picture rows.
void BeginBlockModes(TBlockModes& modes);
void EndBlockModes(TBlockModes& modes);
void ResetBlockModes(TBlockModes& modes);
// Method 2's chunk: bytes delivered, 0 when the entry is complete.
// `remaining` is what is left of the entry; every mode counts it down.
i32 DecodeBlocked(TBlockModes& modes, TLzState& lz, TBitInput& in, TDictionary& dict, i64& remaining, u8* buffer,
                  i32 size);
