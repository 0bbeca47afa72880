#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "background/effect_order.h"
#include "background/effect_run.h"

namespace {

// Records an effect's order: "c,r" per cell, "(sx,sy>tx,ty wxh)" per region.
class OrderRecorder : public EffectSteps {
 public:
  std::string text;
  void Cell(i32 column, i32 row) override { Add(std::to_string(column) + "," + std::to_string(row)); }
  void Region(i32 sx, i32 sy, i32 tx, i32 ty, i32 w, i32 h) override {
    Add("(" + std::to_string(sx) + "," + std::to_string(sy) + ">" + std::to_string(tx) + "," +
        std::to_string(ty) + " " + std::to_string(w) + "x" + std::to_string(h) + ")");
  }

 private:
  void Add(const std::string& s) { text += (text.empty() ? "" : " ") + s; }
};

std::string Order(i32 effect, i32 columns, i32 rows, i32 cell = 10) {
  TEffectGrid grid = {columns * cell, rows * cell, cell, columns, rows};
  OrderRecorder recorder;
  PlanEffect(effect, grid, recorder);
  return recorder.text;
}

struct OrderCase {
  i32 effect, columns, rows, cell;
  const char* expected;
};

// Each order written out from the effect's description, mostly on a grid of
// 3 columns and 2 rows; cells outside the grid appear with column or row 0 or
// beyond the grid.
const OrderCase kOrders[] = {
    {0, 3, 2, 10, "(0,0>0,0 29x19)"},
    {1, 3, 2, 10, "1,1 1,2 2,1 2,2 3,1 3,2"},
    {2, 3, 2, 10, "3,1 3,2 2,1 2,2 1,1 1,2"},
    {3, 3, 2, 10, "1,1 2,1 3,1 1,2 2,2 3,2"},
    {4, 3, 2, 10, "1,2 2,2 3,2 1,1 2,1 3,1"},
    {5, 3, 2, 10, "1,1 1,2 3,1 3,2 2,1 2,2 2,1 2,2 3,1 3,2 1,1 1,2"},
    {6, 3, 2, 10, "2,1 2,2 1,1 1,2 3,1 3,2"},
    {7, 3, 2, 10, "1,1 2,1 3,1 1,2 2,2 3,2 1,2 2,2 3,2 1,1 2,1 3,1"},
    {8, 3, 2, 10, "1,1 2,1 3,1 1,1 2,1 3,1 1,1 2,1 3,1 1,0 2,0 3,0 1,2 2,2 3,2"},
    {9, 3, 2, 10, "1,1 3,2 2,1 2,2 3,1 1,2"},
    {10, 3, 2, 10, "1,1 2,2 3,1 1,2 2,1 3,2"},
    {11, 3, 3, 10, "1,1 1,3 2,1 2,3 3,1 3,3 1,2 2,2 3,2"},
    {12, 3, 2, 10, "1,1 3,1 1,2 3,2 2,1 2,2"},
    {13, 3, 2, 10, "1,1 2,1 3,1 3,2 2,2 1,2"},
    {14, 3, 2, 10, "1,1 3,1 1,2 3,2 2,2 2,1"},
    // Lines with period 2 over a 5 x 4 area (W = 5, H = 4: the area as counted).
    {15, 0, 0, 2, "(0,0>0,0 5x1) (0,2>0,2 5x1) (0,4>0,4 5x1) (0,1>0,1 5x1) (0,3>0,3 5x1)"},
    {16, 0, 0, 2,
     "(0,0>0,0 1x4) (2,0>2,0 1x4) (4,0>4,0 1x4) (1,0>1,0 1x4) (3,0>3,0 1x4) (5,0>5,0 1x4)"},
    {17, 0, 0, 2,
     "(0,0>0,0 1x4) (0,0>0,0 5x1) (2,0>2,0 1x4) (0,2>0,2 5x1) (4,0>4,0 1x4) (0,4>0,4 5x1) "
     "(1,0>1,0 1x4) (0,1>0,1 5x1) (3,0>3,0 1x4) (0,3>0,3 5x1) (5,0>5,0 1x4) (0,5>0,5 5x1)"},
    {18, 3, 2, 10, "1,1 2,1 1,2 3,1 2,2 3,2"},
    {19, 3, 2, 10, "1,2 1,1 2,2 2,1 3,2 3,1"},
    {20, 3, 2, 10, "3,1 2,1 3,2 1,1 2,2 1,2"},
    {21, 3, 2, 10, "3,2 3,1 2,2 2,1 1,2 1,1"},
    {22, 3, 2, 10, "1,1 3,2 2,1 1,2 3,1 2,2 3,1 2,2 2,1 1,2 3,2 1,1"},
    {23, 3, 2, 10, "3,1 1,2 2,1 3,2 1,1 2,2 1,1 2,2 2,1 3,2 1,2 3,1"},
    {24, 3, 2, 10, "2,1 1,2 2,1 1,2 1,1 3,1 2,2 1,1 3,2"},
    {25, 3, 2, 10, "1,1 2,2 1,1 2,2 1,2 2,1 3,2 1,2 3,1"},
    {26, 3, 2, 10, "1,1 3,2 3,1 1,2 2,1 3,1 2,2 2,1 3,2 1,1 2,2 2,1 2,1 2,1 3,2 2,1 3,2"},
    {27, 3, 2, 10, "1,1 2,2 3,1 4,2 1,2 2,1 3,2 4,1"},
    {28, 2, 4, 10, "1,1 2,2 1,3 2,4 2,1 1,2 2,3 1,4"},
    {29, 3, 2, 10, "1,1 3,2 2,1 4,2 1,2 3,1 2,2 4,1"},
    {30, 3, 2, 10, "1,1 3,2 2,1 2,2 3,1 1,2"},
    {31, 3, 2, 10,
     "1,1 1,2 3,1 3,2 2,1 2,2 4,1 4,2 1,2 1,3 3,0 3,1 2,2 2,3 4,0 4,1"},
    {32, 3, 2, 10, "2,1 3,1 2,2 3,2 1,1 4,1 1,2 4,2 1,1 1,3 2,1 2,3 3,1 3,3"},
    {33, 3, 2, 10,
     "1,1 1,2 2,1 2,2 3,1 3,2 1,1 3,1 1,2 3,2 1,3 3,3 2,1 2,1 2,2 2,2 2,3 2,3 "
     "3,1 1,1 3,2 1,2 3,3 1,3"},
    {36, 3, 2, 10, "1,1 3,1 0,2 2,2 2,1 1,2 3,2"},
    {37, 3, 2, 10, "(0,10>0,0 30x10) (0,10>0,10 30x10) (0,0>0,0 30x10)"},
    {38, 3, 2, 10, "2,2 2,1 3,1 3,2 1,2 1,1"},
    {39, 3, 2, 10, "1,1 2,1 3,1 3,1 3,2 3,2 2,2 1,2 1,2 1,1"},
    {40, 3, 2, 10, "1,1 2,1 3,1 3,2 2,2 1,2"},
    {41, 3, 2, 10, "1,1 1,2 3,1 3,2 2,2 2,1"},
    {42, 3, 2, 10, ""},
    {-1, 3, 2, 10, ""},
    // A 1 x 1 grid: effects 1 to 4 copy it once, effect 5 twice.
    {1, 1, 1, 10, "1,1"},
    {4, 1, 1, 10, "1,1"},
    {5, 1, 1, 10, "1,1 1,1"},
    // Columns close in from both sides; the middle ones come twice.
    {5, 10, 1, 10, "1,1 10,1 2,1 9,1 3,1 8,1 4,1 7,1 5,1 6,1 6,1 5,1"},
    // One column: column 0 lies outside but counts, then column 1 twice.
    {6, 1, 1, 10, "0,1 1,1 1,1"},
    // q = round(10 / 4) = 2: columns 9 and 10 are left to the final copy.
    {27, 10, 1, 10, "1,1 3,1 5,1 7,1 2,1 4,1 6,1 8,1"},
    // One column: bottom row up to the top row, one cell per step.
    {19, 1, 3, 10, "1,3 1,2 1,1"},
    // Diagonals starting through (1, 2) outside a 1 x 1 grid.
    {25, 1, 1, 10, "1,1"},
};

}  // namespace

TEST(BackgroundEffects, OrdersFollowTheirDescriptions) {
  for (const OrderCase& k : kOrders) {
    i32 cell = k.cell;
    std::string actual;
    if (k.columns == 0) {  // the line effects: a 5 x 4 area
      TEffectGrid grid = {5, 4, cell, 3, 2};
      OrderRecorder recorder;
      PlanEffect(k.effect, grid, recorder);
      actual = recorder.text;
    } else {
      actual = Order(k.effect, k.columns, k.rows, cell);
    }
    EXPECT_EQ(actual, k.expected) << "effect " << k.effect << " on " << k.columns << " x " << k.rows;
  }
}

TEST(BackgroundEffects, RandomOrdersComeFromOneGeneratorStartingAtZero) {
  RandomSeed = 0;  // as at program start
  // 2 x 2 cells first in the program: n = 4, seed 1, index (1 * 4) >> 32 = 0.
  EXPECT_EQ(Order(35, 2, 2), "1,1 1,2 2,2 2,1");
  RandomSeed = 0;
  EXPECT_EQ(Order(34, 3, 2), "1,1 1,2 2,1 2,2 1,2 2,2 3,2 3,1 3,2 1,1 2,1 3,1");
  // The picture's effect goes on with the title's sequence.
  EXPECT_EQ(Order(35, 2, 2), "2,1 1,1 1,2 2,2");
}

namespace {

struct CanvasRecorder : EffectCanvas {
  std::vector<std::string> events;
  void Copy(i32 sx, i32 sy, i32 tx, i32 ty, i32 w, i32 h) override {
    events.push_back(std::to_string(sx) + "," + std::to_string(sy) + ">" + std::to_string(tx) + "," +
                     std::to_string(ty) + " " + std::to_string(w) + "x" + std::to_string(h));
  }
  void Pause(i32 ms) override { events.push_back("pause " + std::to_string(ms)); }
};

}  // namespace

TEST(BackgroundEffects, CellsBecomeCopiesAtTheirPlaceAndPausesFollowEveryBatch) {
  // (10, 20)-(34, 29): W = 25, H = 10, cell 10: three columns, the last 5 wide.
  TEffectRect rect = {10, 20, 34, 29};
  CanvasRecorder batchOne;
  RunEffectSteps(1, rect, 10, 7, 1, batchOne);
  EXPECT_EQ(batchOne.events, (std::vector<std::string>{"10,20>10,20 10x10", "pause 7",
                                                       "20,20>20,20 10x10", "pause 7",
                                                       "30,20>30,20 5x10", "pause 7"}));
  CanvasRecorder batchTwo;
  RunEffectSteps(1, rect, 10, 7, 2, batchTwo);
  EXPECT_EQ(batchTwo.events.size(), 4u);
  EXPECT_EQ(batchTwo.events[2], "pause 7");

  // A cell outside the grid is not copied but counts: one column, batch 1.
  CanvasRecorder outside;
  RunEffectSteps(6, {0, 0, 9, 9}, 10, 3, 1, outside);
  EXPECT_EQ(outside.events, (std::vector<std::string>{"pause 3", "0,0>0,0 10x10", "pause 3",
                                                      "0,0>0,0 10x10", "pause 3"}));

  // Effect 0 copies the rectangle itself, without the extra pixel.
  CanvasRecorder whole;
  RunEffectSteps(0, rect, 10, 0, 5, whole);
  EXPECT_EQ(whole.events, (std::vector<std::string>{"10,20>10,20 24x9"}));

  // The sliding bands copy from another place than they copy to.
  CanvasRecorder bands;
  RunEffectSteps(37, {100, 50, 109, 69}, 10, 0, 100, bands);
  EXPECT_EQ(bands.events, (std::vector<std::string>{"100,60>100,50 10x10", "100,60>100,60 10x10",
                                                    "100,50>100,50 10x10"}));
}

TEST(BackgroundEffects, SettingsOutsideTheirRangeStillEndWell) {
  struct Case { i32 effect, width, cell, columns, rows; } cases[] = {
      {1, 100, 0, 100, 1},      // cell 0 counts as 1
      {1, 1025, 1, 205, 1},     // 1025 columns do not fit: the cell grows to 5
      {35, 1025, 1, 205, 1},
      {34, 300, 1, 150, 1},     // columns + rows must stay within 255
      {16, 1025, 1, 1025, 1},   // a line period is no grid
  };
  for (const Case& k : cases) {
    TEffectGrid grid;
    ASSERT_TRUE(MakeEffectGrid(k.effect, k.width, 1, k.cell, &grid));
    EXPECT_EQ(grid.Columns, k.columns) << "effect " << k.effect << " width " << k.width;
    EXPECT_EQ(grid.Rows, k.rows);
  }
  TEffectGrid grid;
  EXPECT_FALSE(MakeEffectGrid(1, 0, 10, 10, &grid));
  EXPECT_FALSE(MakeEffectGrid(1, 70000, 10, 10, &grid));

  // Batch 0 and a negative delay: a pause of 0 after every copy.
  CanvasRecorder canvas;
  RunEffectSteps(3, {0, 0, 9, 9}, 10, -5, 0, canvas);
  EXPECT_EQ(canvas.events, (std::vector<std::string>{"0,0>0,0 10x10", "pause 0"}));
  // Every effect ends on a large area with the smallest cell.
  for (i32 effect = 0; effect < kEffectCount; effect++) {
    CanvasRecorder big;
    RunEffectSteps(effect, {0, 0, 599, 299}, 1, 0, 1000000, big);
    EXPECT_FALSE(big.events.empty()) << "effect " << effect;
  }
}
