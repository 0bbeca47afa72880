// Running a transition effect: every piece of the effect's order becomes one
// copy from the finished image to the screen at the same place, and a pause
// follows every `batch` pieces. The canvas does the copying and the pausing.
#pragma once
#include "common/types.h"

struct TEffectRect {
  i32 Left, Top, Right, Bottom;
};

class EffectCanvas {
 public:
  virtual ~EffectCanvas() {}
  // Copies width x height pixels from (sourceX, sourceY) of the image to
  // (targetX, targetY) of the screen; window coordinates.
  virtual void Copy(i32 sourceX, i32 sourceY, i32 targetX, i32 targetY, i32 width, i32 height) = 0;
  virtual void Pause(i32 milliseconds) = 0;
};

// Reveals `rect` with effect number `effect`; a number outside 0..41 copies
// nothing. A batch below 1 counts as 1 and a negative delay as 0. A cell of
// the grid that lies outside it is not copied but counts towards the batch.
void RunEffectSteps(i32 effect, const TEffectRect& rect, i32 cell, i32 delay, i32 batch,
                    EffectCanvas& canvas);
