// The transition effects of the background's first paint: in which order the
// pieces of a rectangle are copied from the finished image to the screen. This
// is pure arithmetic; the copying itself is done by an EffectCanvas
// (effect_run.h), on Windows with block transfers.
#pragma once
#include "common/types.h"

// Effects 0 .. kEffectCount - 1 exist; any other number copies nothing.
const i32 kEffectCount = 42;
// Grids have at most this many columns and rows.
const i32 kMaxGridCells = 255;
// Widths and heights are 16-bit.
const i32 kMaxEffectSide = 65535;

// The grid of square cells laid over the effect rectangle. Width and Height
// count both edges of the rectangle, so they reach one pixel past its right
// and bottom; Cell is also the line period of the line effects.
struct TEffectGrid {
  i32 Width, Height;
  i32 Cell;
  i32 Columns, Rows;  // ceil(Width / Cell), ceil(Height / Cell)
};

// Builds the grid for an effect rectangle. A cell below 1 counts as 1, and a
// cell too small for the grid limits (255 columns and rows; for effect 34
// columns + rows <= 255) is enlarged until the grid fits, so every rectangle
// gets its effect. False for an empty rectangle or one wider or higher than
// kMaxEffectSide.
bool MakeEffectGrid(i32 effect, i32 width, i32 height, i32 cell, TEffectGrid* grid);

// Receives the pieces of an effect in order.
class EffectSteps {
 public:
  virtual ~EffectSteps() {}
  // Cell (column, row), 1-based. It may lie outside the grid: such a cell is
  // not copied but counts like a copy.
  virtual void Cell(i32 column, i32 row) = 0;
  // Any other region, relative to the rectangle's top-left corner; source and
  // target differ only for the sliding bands of effect 37.
  virtual void Region(i32 sourceX, i32 sourceY, i32 targetX, i32 targetY, i32 width, i32 height) = 0;
};

// Sends the pieces of the effect, in its order, to `steps`.
void PlanEffect(i32 effect, const TEffectGrid& grid, EffectSteps& steps);

// The process-wide random generator of the random effects (34, 35): 0 at
// program start and never seeded from the clock, so the order is the same in
// every run; the picture's effect continues the title's sequence.
extern u32 RandomSeed;
// Next index in 0 .. n-1: seed = seed * 134775813 + 1, index = (seed * n) >> 32.
u32 RandomIndex(u32 n);
