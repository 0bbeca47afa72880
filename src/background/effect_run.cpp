/*
 * Turns an effect number and a window rectangle into a grid of cells, then lets the effect's order
 * drive CopyStep, which copies each named cell or region from image to screen at the same place,
 * shifted by the rectangle's top-left corner. RunEffectSteps checks the number and size, builds
 * the grid, clamps delay and batch, and hands the step to PlanEffect. Every piece counts towards
 * the batch pause, whether copied or not.
 */
#include "background/effect_run.h"

#include "background/effect_order.h"

namespace {

class CopyStep : public EffectSteps {
 public:
  CopyStep(const TEffectRect& rect, const TEffectGrid& grid, i32 delay, i32 batch, EffectCanvas& canvas)
      : rect_(rect), grid_(grid), delay_(delay), batch_(batch), canvas_(canvas) {}

  void Cell(i32 column, i32 row) override {
    // Columns and rows count from 1.
    bool inside = column >= 1 && column <= grid_.Columns && row >= 1 && row <= grid_.Rows;
    if (inside) {
      i32 x = grid_.Cell * (column - 1), y = grid_.Cell * (row - 1);
      // The last column or row may be partial: with Cell 10 and Width 25, column 3 gives x 20 and
      // right Min(30, 25) = 25, so width 5.
      i32 right = Min(grid_.Cell * column, grid_.Width), bottom = Min(grid_.Cell * row, grid_.Height);
      Region(x, y, x, y, right - x, bottom - y);
    } else {
      Count();
    }
  }

  void Region(i32 sourceX, i32 sourceY, i32 targetX, i32 targetY, i32 width, i32 height) override {
    canvas_.Copy(rect_.Left + sourceX, rect_.Top + sourceY, rect_.Left + targetX, rect_.Top + targetY,
                 width, height);
    Count();
  }

 private:
  static i32 Min(i32 a, i32 b) { return a < b ? a : b; }
  void Count() {
    counter_++;
    // With batch 4, pauses come after pieces 4, 8, 12; batch is at least 1, so the remainder never
    // divides by zero.
    if (counter_ % (u32)batch_ == 0) canvas_.Pause(delay_);
  }

  const TEffectRect& rect_;
  const TEffectGrid& grid_;
  i32 delay_, batch_;
  EffectCanvas& canvas_;
  u32 counter_ = 0;
};

}  // namespace

void RunEffectSteps(i32 effect, const TEffectRect& rect, i32 cell, i32 delay, i32 batch,
                    EffectCanvas& canvas) {
  if (effect < 0 || effect >= kEffectCount) return;
  TEffectGrid grid;
  // Both edges count: the area reaches one pixel past the right and bottom.
  i64 width = (i64)rect.Right - rect.Left + 1, height = (i64)rect.Bottom - rect.Top + 1;
  // Oversized areas are refused before the 64-bit sizes are narrowed to i32.
  if (width > kMaxEffectSide || height > kMaxEffectSide) return;
  if (!MakeEffectGrid(effect, (i32)width, (i32)height, cell, &grid)) return;
  CopyStep step(rect, grid, delay < 0 ? 0 : delay, batch < 1 ? 1 : batch, canvas);
  PlanEffect(effect, grid, step);
}
