#include <gtest/gtest.h>

#include "background/gradient.h"
#include "background/placement.h"
#include "platform/system_colors.h"

TEST(BackgroundGradient, MulDivRoundsHalvesAwayFromZero) {
  struct Case { i32 a, b, c, expected; } cases[] = {
      {1, 1, 2, 1},       {1, -1, 2, -1},  {3, 1, 2, 2},   {-3, 1, 2, -2},
      {1, 255, 63, 4},    {32, -255, 63, -130},  // 4.047..., -129.52...
      {7, 9, 14, 5},      {7, -9, 14, -5}, {5, 5, -2, -13},
      {0x40000000, 4, 1, -1},  // too large for 32 bits
      {1, 1, 0, -1},
  };
  for (const Case& k : cases)
    EXPECT_EQ(MulDivRounded(k.a, k.b, k.c), k.expected) << k.a << " * " << k.b << " / " << k.c;
}

TEST(BackgroundGradient, ColourValuesAreRgbOrSystemIndexInTheLowByte) {
  EXPECT_EQ(ResolveColor(0x00123456), 0x00123456u);
  EXPECT_EQ(ResolveColor(0), 0u);
  // Bit 31 set: only the low byte counts, whatever the other bytes hold.
  const i32 kButtonFace = 15;
  EXPECT_EQ(ResolveColor((i32)(0x80000000u | kButtonFace)), SystemColor(kButtonFace));
  EXPECT_EQ(ResolveColor((i32)(0xFF12AB00u | kButtonFace)), SystemColor(kButtonFace));
  EXPECT_EQ(ResolveColor((i32)0x80000010u), SystemColor(16));
}

TEST(BackgroundGradient, BandColoursRunExactlyFromTopToBottom) {
  u32 colors[GradientBands];
  // Blue to black, with red and green rising: every channel moves on its own.
  GradientBandColors(MakeRgb(0, 10, 255), MakeRgb(200, 73, 0), colors);
  EXPECT_EQ(colors[0], MakeRgb(0, 10, 255));
  EXPECT_EQ(colors[63], MakeRgb(200, 73, 0));
  // Band 1: 200/63 = 3.17 -> 3; 63/63 = 1; -255/63 = -4.05 -> -4.
  EXPECT_EQ(colors[1], MakeRgb(3, 11, 251));
  // Band 32: 6400/63 = 101.59 -> 102; 2016/63 = 32; -8160/63 = -129.52 -> -130.
  EXPECT_EQ(colors[32], MakeRgb(102, 42, 125));
  for (i32 i = 0; i < GradientBands; i++) EXPECT_EQ(colors[i] >> 24, 0u) << i;
}

TEST(BackgroundGradient, SameTopAndBottomGiveOneColour) {
  u32 colors[GradientBands];
  GradientBandColors(0x00FFFFFF, 0x00FFFFFF, colors);
  for (i32 i = 0; i < GradientBands; i++) EXPECT_EQ(colors[i], 0x00FFFFFFu) << i;
}

TEST(BackgroundGradient, BandEdgesRoundTiesToEvenAndEndAtTheBottom) {
  // 768 rows: exactly 12 per band.
  for (i32 i = 0; i <= GradientBands; i++) EXPECT_EQ(GradientBandEdge(i, 768), 12 * i);
  // 600 rows: s = 9.375. Band 4 starts at 37.5 -> 38 (even), band 12 at 112.5 -> 112.
  struct Case { i32 band, height, edge; } cases[] = {
      {1, 600, 9},   {2, 600, 19},  {4, 600, 38},  {12, 600, 112}, {20, 600, 188},
      {64, 600, 600},
      // 32 rows: s = 0.5, so band i starts at i / 2 rounded to even: 0,0,1,2,2,2,3,4 ...
      {1, 32, 0},    {3, 32, 2},    {5, 32, 2},    {7, 32, 4},     {64, 32, 32},
      {0, 0, 0},     {64, 0, 0},    {64, 1, 1},    {32, 1, 0},     {33, 1, 1},
  };
  for (const Case& k : cases)
    EXPECT_EQ(GradientBandEdge(k.band, k.height), k.edge) << k.band << " of " << k.height;
}

TEST(BackgroundGradient, BandsCoverEveryRowOnceForAnyHeight) {
  for (i32 height = 0; height <= 2200; height++) {
    i32 covered = 0;
    for (i32 i = 0; i < GradientBands; i++) {
      i32 from = GradientBandEdge(i, height), to = GradientBandEdge(i + 1, height);
      ASSERT_LE(from, to) << "band " << i << " of " << height;
      covered += to - from;
    }
    ASSERT_EQ(GradientBandEdge(0, height), 0);
    ASSERT_EQ(covered, height);
  }
}

TEST(BackgroundPlacement, EveryPositionFromItsCorner) {
  // Client 1024 x 768, picture 201 x 99, offsets 10, 20.
  struct Case { i32 position, x, y; } cases[] = {
      {0, 512 - 100, 384 - 49},  // halves truncated
      {1, 10, 20},
      {2, 1024 - 201 - 10, 20},
      {3, 1024 - 201 - 10, 768 - 99 - 20},
      {4, 10, 768 - 99 - 20},
      {5, 1024 - 201 - 28, 28},
      {7, 1024 - 201 - 28, 28},
      {-1, 1024 - 201 - 28, 28},
  };
  for (const Case& k : cases) {
    i32 x = -99, y = -99;
    PlacePicture(k.position, 10, 20, 1024, 768, 201, 99, &x, &y);
    EXPECT_EQ(x, k.x) << "position " << k.position;
    EXPECT_EQ(y, k.y) << "position " << k.position;
  }
  // Centre with odd sizes truncates toward zero, also for a picture wider than the client.
  i32 x, y;
  PlacePicture(0, 0, 0, 101, 51, 301, 9, &x, &y);
  EXPECT_EQ(x, 50 - 150);
  EXPECT_EQ(y, 25 - 4);
}
