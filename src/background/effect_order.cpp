#include "background/effect_order.h"

#include <string.h>

u32 RandomSeed;

u32 RandomIndex(u32 n) {
  RandomSeed = RandomSeed * 134775813u + 1u;
  return (u32)(((u64)RandomSeed * n) >> 32);
}

namespace {

i32 CeilDiv(i32 a, i32 b) { return (a + b - 1) / b; }

// round() of the effects: to the nearest integer, halves to the even one.
i32 HalfOf(i32 n) { return (n / 2) + ((n % 2) && ((n / 2) % 2) ? 1 : 0); }
i32 ThirdOf(i32 n) {
  i32 q = n / 3, r = n % 3;
  return r == 2 ? q + 1 : q;  // thirds are never halves
}
i32 QuarterOf(i32 n) {
  i32 q = n / 4, r = n % 4;
  if (r > 2 || (r == 2 && (q % 2))) q++;
  return q;
}

// The whole-rectangle and line effects lay no grid: their cell is a period.
bool UsesGrid(i32 effect) { return effect != 0 && (effect < 15 || effect > 17); }

bool GridFits(i32 effect, i32 columns, i32 rows) {
  if (!UsesGrid(effect)) return true;
  if (columns > kMaxGridCells || rows > kMaxGridCells) return false;
  return effect != 34 || columns + rows <= kMaxGridCells;
}

struct TPoint {
  i32 C, R;
  bool At(i32 c, i32 r) const { return C == c && R == r; }
};

// The random effects draw from one list of at most 255 * 255 entries (a cell
// packs its column and row into 16 bits; effect 34 marks rows with bit 8).
u16 RandomList[kMaxGridCells * kMaxGridCells];

// Effects that are another effect seen in a mirror: {effect, the one it
// mirrors}. Across the diagonal, columns and rows exchanged:
const u8 kMirroredEffects[][2] = {{3, 1}, {4, 2},   {7, 5},   {10, 9},  {12, 11},
                                  {14, 13}, {16, 15}, {28, 27}, {30, 29}, {41, 40}};
// Left to right, the columns in reverse:
const u8 kFlippedEffects[][2] = {{20, 18}, {21, 19}, {23, 22}};

class Planner {
 public:
  Planner(const TEffectGrid& grid, EffectSteps& steps)
      : out(steps), width(grid.Width), height(grid.Height), cell(grid.Cell), nc(grid.Columns), nr(grid.Rows) {}

  void Run(i32 effect) {
    // A mirrored effect plans its twin on the exchanged grid, a flipped one
    // its twin as it is; Cell and Line turn every step back.
    for (const u8* twin : kMirroredEffects)
      if (effect == twin[0]) {
        effect = twin[1];
        mirrored = true;
        Swap(width, height);
        Swap(nc, nr);
        break;
      }
    for (const u8* twin : kFlippedEffects)
      if (effect == twin[0]) {
        effect = twin[1];
        flipped = true;
      }
    switch (effect) {
      case 0: out.Region(0, 0, 0, 0, width - 1, height - 1); break;
      case 1: for (i32 c = 1; c <= nc; c++) ColumnDown(c); break;
      case 2: for (i32 c = nc; c >= 1; c--) ColumnDown(c); break;
      case 5: ColumnsClosingIn(); break;
      case 6: ColumnsOpening(); break;
      case 8: RowsOpening(); break;
      case 9: AlternateRows(); break;
      case 11: OddThenEvenRows(); break;
      case 13: OddRowsThenEvenRowsBack(); break;
      case 15: HorizontalLines(); break;
      case 17: CrossingLines(); break;
      case 18: SweepFromTopLeft(); break;
      case 19: SweepFromBottomLeft(); break;
      case 22: SweepsTopLeftAndBottomRight(); break;
      case 24: AntiDiagonalsFromTheMiddle(); break;
      case 25: DiagonalsFromTheMiddle(); break;
      case 26: FourSweepsToTheMiddle(); break;
      case 27: FourStrips(); break;
      case 29: TwoStrips(); break;
      case 31: Quarters(); break;
      case 32: MiddleBandFirst(); break;
      case 33: OuterBandsFirst(); break;
      case 34: RandomColumnsAndRows(); break;
      case 35: RandomCells(); break;
      case 36: Checkerboard(); break;
      case 37: SlidingBands(); break;
      case 38: NinePasses(); break;
      case 39: Spiral(); break;
      case 40: RowsAlternatingDirection(); break;
      default: break;
    }
  }

 private:
  EffectSteps& out;
  i32 width, height, cell;
  i32 nc, nr;
  bool mirrored = false, flipped = false;

  static void Swap(i32& a, i32& b) {
    i32 t = a;
    a = b;
    b = t;
  }
  void Cell(i32 c, i32 r) {
    if (flipped) c = nc + 1 - c;
    if (mirrored) Swap(c, r);
    out.Cell(c, r);
  }
  void ColumnDown(i32 c) { for (i32 r = 1; r <= nr; r++) Cell(c, r); }
  void RowRight(i32 r) { for (i32 c = 1; c <= nc; c++) Cell(c, r); }
  void RowLeft(i32 r) { for (i32 c = nc; c >= 1; c--) Cell(c, r); }
  // A line across the area at `at`: a row of pixels, or a column when mirrored.
  void Line(i32 at, bool vertical) {
    if (vertical != mirrored)
      out.Region(at, 0, at, 0, 1, vertical ? height : width);
    else
      out.Region(0, at, 0, at, vertical ? height : width, 1);
  }
  void HorizontalLine(i32 y) { Line(y, false); }
  void VerticalLine(i32 x) { Line(x, true); }

  // Walks of the sweeps, from a start cell to the edge of the area they cover.
  void WalkDownLeft(TPoint p) {
    for (i32 c = p.C, r = p.R; c >= 1 && c <= nc && r <= nr; c--, r++) Cell(c, r);
  }
  void WalkDownLeftFromBelow(TPoint p) {
    for (i32 c = p.C, r = p.R; c >= 1 && r >= 1 && r <= nr; c--, r++) Cell(c, r);
  }
  void WalkDownRight(TPoint p) {
    for (i32 c = p.C, r = p.R; c >= 1 && c <= nc && r <= nr; c++, r++) Cell(c, r);
  }
  void WalkDownRightFromLeft(TPoint p) {
    for (i32 c = p.C, r = p.R; c <= nc && r >= 1 && r <= nr; c++, r++) Cell(c, r);
  }

  // Starts that run along two edges of the grid.
  void RightThenDown(TPoint& p) {  // top row to the right, then the last column down
    if (p.C < nc) p.C++;
    else if (p.R < nr) p.R++;
  }
  void UpThenLeft(TPoint& p) {  // last column up, then the top row to the left
    if (p.R > 1) p.R--;
    else if (p.C > 1) p.C--;
  }
  void UpThenRight(TPoint& p) {  // first column up, then the top row to the right
    if (p.R > 1) p.R--;
    else if (p.C < nc) p.C++;
  }

  // A sweep takes at most one step per diagonal; the bound only guards
  // against a start that can never reach its end.
  i32 StepLimit() const { return nc + nr + 4; }

  void ColumnsClosingIn() {
    i32 h = HalfOf(nc);
    for (i32 i = 0; i <= h; i++) {
      ColumnDown(i + 1);
      ColumnDown(nc - i);
    }
  }
  void ColumnsOpening() {
    for (i32 b = HalfOf(nc); b <= nc; b++) {
      ColumnDown(b);
      if (nc - b >= 1) ColumnDown(nc - b);
    }
  }
  void RowsOpening() {
    for (i32 b = HalfOf(nr); b <= nr; b++) {
      RowRight(nr - b);
      RowRight(b);
      if (nr - b >= 1) RowRight(nr - b);
    }
  }
  void AlternateRows() {
    for (i32 c = 1; c <= nc; c++)
      for (i32 r = 1; r <= nr; r += 2) {
        Cell(c, r);
        if (r < nr) Cell(nc + 1 - c, r + 1);
      }
  }
  void OddThenEvenRows() {
    for (i32 first = 1; first <= 2; first++)
      for (i32 c = 1; c <= nc; c++)
        for (i32 r = first; r <= nr; r += 2) Cell(c, r);
  }
  void OddRowsThenEvenRowsBack() {
    for (i32 c = 1; c <= nc; c++)
      for (i32 r = 1; r <= nr; r += 2) Cell(c, r);
    for (i32 c = nc; c >= 1; c--)
      for (i32 r = 2; r <= nr; r += 2) Cell(c, r);
  }
  void HorizontalLines() {
    for (i32 k = 1; k <= cell; k++)
      for (i32 y = k - 1; y <= height; y += cell) HorizontalLine(y);
  }
  void CrossingLines() {
    for (i32 k = 1; k <= cell; k++)
      for (i32 s = k - 1; s <= height || s <= width; s += cell) {
        VerticalLine(s);
        HorizontalLine(s);
      }
  }

  void SweepFromTopLeft() {
    TPoint a = {0, 1};
    for (i32 n = 0; n < StepLimit(); n++) {
      RightThenDown(a);
      WalkDownLeft(a);
      if (a.At(nc, nr)) break;
    }
  }
  void SweepFromBottomLeft() {
    TPoint a = {1, nr + 1};
    for (i32 n = 0; n < StepLimit(); n++) {
      UpThenRight(a);
      WalkDownRight(a);
      if (a.At(nc, 1)) break;
    }
  }
  void SweepsTopLeftAndBottomRight() {
    TPoint a = {0, 1}, b = {nc, nr + 1};
    for (i32 n = 0; n < StepLimit(); n++) {
      RightThenDown(a);
      UpThenLeft(b);
      WalkDownLeft(a);
      WalkDownLeftFromBelow(b);
      if (a.At(nc, nr) || b.At(1, 1)) break;
    }
  }

  // Both sweeps begin with the anti-diagonal through (m, 1): A shrinks to the
  // top-left cell and stays there, B grows to the bottom-right cell.
  void AntiDiagonalsFromTheMiddle() {
    i32 m = nc < nr ? nc : nr;
    TPoint a = {m + 1, 1}, b = {m - 1, 1};  // one move before their first walk
    for (i32 n = 0; n < StepLimit(); n++) {
      if (a.C > 1) a.C--;
      RightThenDown(b);
      WalkDownLeft(a);
      WalkDownLeft(b);
      if (a.At(1, 1) && b.At(nc, nr)) break;
    }
  }
  // Diagonal d (column - row) starts on the top row for d >= 0, on the first
  // column below it.
  TPoint DiagonalStart(i32 d) const {
    TPoint p = {d >= 0 ? d + 1 : 1, d >= 0 ? 1 : 1 - d};
    return p;
  }
  void DiagonalsFromTheMiddle() {
    i32 m = nc - (nc < nr ? nc : nr);
    i32 a = m - 1, b = m - 1;
    for (i32 n = 0; n < StepLimit(); n++) {
      if (n > 0) {
        if (a > 1 - nr) a--;
        if (b < nc - 1) b++;
      }
      WalkDownRight(DiagonalStart(a));
      WalkDownRight(DiagonalStart(b));
      if (a <= 1 - nr && b >= nc - 1) break;
    }
  }

  void FourSweepsToTheMiddle() {
    i32 hc = HalfOf(nc), hr = HalfOf(nr);
    TPoint a = {0, 1}, b = {nc, nr + 1}, c = {nc + 1, 1}, d = {1, nr + 1};
    for (i32 n = 0; n < StepLimit(); n++) {
      bool going = a.C < hc || a.R < hr || b.C > hc || b.R > hr || c.C > hc || c.R < hr || d.C < hc;
      if (!going) break;
      if (a.C + 1 > hc) {
        a.C = hc;
        if (a.R < hr) a.R++;
      } else {
        a.C++;
      }
      if (b.R - 1 < hr) {
        b.R = hr;
        if (b.C > hc) b.C--;
      } else {
        b.R--;
      }
      if (c.C - 1 < hc) {
        c.C = hc;
        if (c.R < hr) c.R++;
      } else {
        c.C--;
      }
      if (d.R - 1 < hr) {
        d.R = hr;
        if (d.C < nc) d.C++;
      } else {
        d.R--;
      }
      for (i32 x = a.C, y = a.R; x >= 1 && x <= hc && y <= hr; x--, y++) Cell(x, y);
      for (i32 x = b.C, y = b.R; x >= hc && y >= hr && y <= nr; x--, y++) Cell(x, y);
      WalkDownRight(c);
      WalkDownRightFromLeft(d);
    }
  }

  void FourStrips() {
    i32 q = QuarterOf(nc);
    for (i32 r = 1; r <= nr; r++)
      for (i32 j = 1; j <= q; j++) {
        Cell(j, r);
        Cell(q + j, nr + 1 - r);
        Cell(2 * q + j, r);
        Cell(3 * q + j, nr + 1 - r);
      }
  }
  void TwoStrips() {
    i32 h = HalfOf(nc);
    for (i32 r = 1; r <= nr; r++)
      for (i32 j = 1; j <= h; j++) {
        Cell(j, r);
        Cell(h + j, nr + 1 - r);
      }
  }
  void Quarters() {
    i32 hc = HalfOf(nc), hr = HalfOf(nr);
    for (i32 k = 1; k <= hr + 1; k++)
      for (i32 j = 1; j <= hc; j++) {
        Cell(j, k);
        Cell(j, hr + k);
        Cell(hc + j, nr + 1 - k - hr);
        Cell(hc + j, nr + 1 - k);
      }
  }
  void MiddleBandFirst() {
    i32 t = ThirdOf(nr), hc = HalfOf(nc);
    for (i32 i = 1; i <= hc; i++)
      for (i32 r = t; r <= 2 * t; r++) {
        Cell(hc + 1 - i, r);
        Cell(hc + i, r);
      }
    for (i32 i = 1; i <= t; i++)
      for (i32 c = 1; c <= nc; c++) {
        Cell(c, t + 1 - i);
        Cell(c, 2 * t + i);
      }
  }
  void OuterBandsFirst() {
    i32 t = ThirdOf(nr), hc = HalfOf(nc);
    for (i32 i = 1; i <= t; i++)
      for (i32 c = 1; c <= nc; c++) {
        Cell(c, i);
        Cell(c, nr + 1 - i);
      }
    for (i32 i = 1; i <= hc + 1; i++)
      for (i32 r = t; r <= 2 * t + 1; r++) {
        Cell(i, r);
        Cell(nc + 1 - i, r);
      }
  }

  // Takes entry k out of the list; the entries after it move up by one.
  static u16 TakeEntry(i32& count, u32 k) {
    u16 entry = RandomList[k];
    memmove(RandomList + k, RandomList + k + 1, sizeof(u16) * (size_t)(count - 1 - (i32)k));
    count--;
    return entry;
  }
  void RandomColumnsAndRows() {
    const u16 kRowMark = 0x100;
    i32 count = 0;
    for (i32 c = 1; c <= nc; c++) RandomList[count++] = (u16)c;
    for (i32 r = 1; r <= nr; r++) RandomList[count++] = (u16)(kRowMark | r);
    while (count > 0) {
      u16 entry = TakeEntry(count, RandomIndex((u32)count));
      if (entry & kRowMark)
        RowRight(entry & 0xFF);
      else
        ColumnDown(entry);
    }
  }
  void RandomCells() {
    i32 count = 0;
    for (i32 c = 1; c <= nc; c++)
      for (i32 r = 1; r <= nr; r++) RandomList[count++] = (u16)((c << 8) | r);
    while (count > 0) {
      u16 entry = TakeEntry(count, RandomIndex((u32)count));
      Cell(entry >> 8, entry & 0xFF);
    }
  }

  void Checkerboard() {
    for (i32 p = 0; p <= 1; p++)
      for (i32 r = 1; r <= nr; r++)
        for (i32 c = (r % 2) + p; c <= nc; c += 2) Cell(c, r);
  }
  // Band b covers the rows cell * (b - 1) up to min(cell * b, Height).
  i32 BandTop(i32 b) const { return cell * (b - 1); }
  i32 BandHeight(i32 b) const {
    i32 bottom = cell * b < height ? cell * b : height;
    return bottom - BandTop(b);
  }
  void SlidingBands() {
    for (i32 s = nr; s >= 1; s--)
      for (i32 t = 1; t <= s; t++) out.Region(0, BandTop(s), 0, BandTop(t), width, BandHeight(t));
  }
  void NinePasses() {
    static const u8 kOffsets[9][2] = {{2, 2}, {2, 1}, {3, 1}, {3, 2}, {3, 3},
                                      {2, 3}, {1, 3}, {1, 2}, {1, 1}};
    for (const u8* offset : kOffsets)
      for (i32 c = offset[0]; c <= nc; c += 3)
        for (i32 r = offset[1]; r <= nr; r += 3) Cell(c, r);
  }
  void Spiral() {
    i32 c0 = 1, c1 = nc, r0 = 1, r1 = nr;
    while (c0 < c1) {
      for (i32 c = c0; c <= c1; c++) Cell(c, r0);
      if (r0 < nr && r0 <= r1)
        for (i32 r = r0; r <= r1; r++) Cell(c1, r);
      if (c0 <= c1)
        for (i32 c = c1; c >= c0; c--) Cell(c, r1);
      if (r0 < nr && r0 <= r1)
        for (i32 r = r1; r >= r0; r--) Cell(c0, r);
      c0++;
      if (r0 < nr) r0++;
      c1--;
      if (r0 < nr) r1--;
    }
  }
  void RowsAlternatingDirection() {
    for (i32 r = 1; r <= nr; r += 2) RowRight(r);
    for (i32 r = 2; r <= nr; r += 2) RowLeft(r);
  }
};

}  // namespace

bool MakeEffectGrid(i32 effect, i32 width, i32 height, i32 cell, TEffectGrid* grid) {
  if (width < 1 || height < 1 || width > kMaxEffectSide || height > kMaxEffectSide) return false;
  if (cell < 1) cell = 1;
  while (!GridFits(effect, CeilDiv(width, cell), CeilDiv(height, cell))) cell++;
  grid->Width = width;
  grid->Height = height;
  grid->Cell = cell;
  grid->Columns = CeilDiv(width, cell);
  grid->Rows = CeilDiv(height, cell);
  return true;
}

void PlanEffect(i32 effect, const TEffectGrid& grid, EffectSteps& steps) {
  Planner(grid, steps).Run(effect);
}
