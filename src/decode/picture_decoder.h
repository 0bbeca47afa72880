// Picture mode (7): rows of interleaved planes, each byte predicted from its
// neighbours above and to the left by the predictor its context has found
// best so far, the residual sent as a number of adaptive length.
#pragma once
#include "common/types.h"
#include "decode/bit_input.h"
#include "decode/format.h"
#include "decode/picture_model.h"
#include "decode/predictor_tables.h"

struct TPictureState {
  i32 Width;   // bytes per row
  i32 Planes;  // interleaved planes
  // Both line buffers in one block, kept from one picture segment to the next
  // and grown when a wider row needs it; released with the run.
  u8* Lines;
  i32 LinesCapacity;
  // Bytes from the start of Lines that rows may have written since they were
  // last cleared; the rest of the block is zero. Clearing only these keeps
  // the cost of a change into the mode in step with the rows decoded: a
  // damaged stream can ask for 16 MB rows every few hundred bytes (a wide
  // row's width is sent mostly in unary) without sending one.
  i32 LinesDirty;
  u8* Cur;   // row starts, Planes bytes into their buffers, so that
  u8* Prev;  // positions -Planes .. Width + Planes - 1 exist
  i32 BytesLeft;  // of the finished row (in Prev), still to deliver
  TPictureContext Context[2][kPictureContexts];  // plane 0; all other planes
};

// Reads the row width and planes that follow a change into the mode. False
// when the row does not fit in memory: the entry cannot go on.
bool StartPicture(TPictureState& p, TBitInput& in, const TPredictorTables& aux);
// Rows until size, the entry's end (`remaining`, which it counts down) or a
// mode change (then `modeChange` is set: the mode is next in the input).
i32 DecodePicture(TPictureState& p, const TPredictorTables& aux, TBitInput& in, i64& remaining, u8* buffer, i32 size,
                  bool& modeChange);
void ReleasePicture(TPictureState& p);
