// Method 2's modes 0..2: LZ77 segments delivered as decoded, through the
// delta filter (blocks of up to 64 KB held and delivered column by column)
// or through the call filter (addresses after 0xE8/0xE9 turned back to
// relative; a tail that waits for its next bytes is held).
#pragma once
#include "common/types.h"
#include "decode/bit_input.h"
#include "decode/dictionary.h"
#include "decode/format.h"
#include "decode/lz_decoder.h"
#include "decode/mode_change.h"

// Reset at the start of every entry.
struct TLzFilters {
  i32 SavedMode;  // to return to after a delta block
  // Bytes held back between calls: a delta block being delivered, or the
  // call filter's tail that waits for the bytes after it.
  i32 HeldCount;
  u8 HeldIsDelta;
  i32 DeltaDist, DeltaTotal, DeltaStep, DeltaRow, DeltaCol;
  u8 DeltaAcc;  // running sum of the delta filter, carried from block to block
  // A delta block could not be completed (longer than the buffer, or the
  // data stopped first): the entry cannot go on.
  u8 DeltaUnfinished;
  u8 HeldBuffer[kHeldBufferSize];
};

void ResetLzFilters(TLzFilters& f);
// The call filter holds a tail that a change to a mode other than 0 or 2
// must deliver first.
inline bool HoldsCallTail(const TLzFilters& f) { return f.HeldCount > 0 && !f.HeldIsDelta; }
// The tail as it stands (as a change to plain LZ77 would deliver it).
i32 DeliverCallTail(TLzFilters& f, u8* buffer, i32 size);
// Mode `mode` (0..2): the LZ77 step and the mode's filter. The mode changes
// the steps meet are read into `request` as they come (a delta block may
// span several); `outputPos` is the bytes of the entry delivered so far, to
// which the call filter's addresses are relative. When the entry cannot go
// on, DeltaUnfinished is set and 0 delivered.
i32 DecodeLzFiltered(TLzFilters& f, TModeRequest& request, i32 mode, u32 outputPos, TLzState& lz, TBitInput& in,
                     TDictionary& dict, i64& remaining, u8* buffer, i32 size);
