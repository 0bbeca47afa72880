#include "background/gradient.h"

#include "platform/system_colors.h"

u32 ResolveColor(i32 value) {
  if (value < 0) return SystemColor(value & 0xFF);
  return (u32)value;
}

i32 MulDivRounded(i32 a, i32 b, i32 c) {
  if (c == 0) return -1;
  i64 product = (i64)a * b, divisor = c;
  if (divisor < 0) {
    divisor = -divisor;
    product = -product;
  }
  // Division truncates towards zero: half the divisor added away from zero
  // rounds halves away from it.
  i64 half = divisor / 2;
  i64 quotient = (product < 0 ? product - half : product + half) / divisor;
  if (quotient > 0x7FFFFFFF || quotient < -0x7FFFFFFF) return -1;  // does not fit, as the system reports it
  return (i32)quotient;
}

static u32 Channel(u32 color, i32 shift) { return (color >> shift) & 0xFF; }

void GradientBandColors(u32 top, u32 bottom, u32* colors) {
  for (i32 i = 0; i < GradientBands; i++) {
    u32 rgb[3];
    for (i32 c = 0; c < 3; c++) {
      i32 from = (i32)Channel(top, 8 * c), to = (i32)Channel(bottom, 8 * c);
      rgb[c] = (u32)(from + MulDivRounded(i, to - from, GradientBands - 1));
    }
    colors[i] = MakeRgb(rgb[0], rgb[1], rgb[2]);
  }
}

i32 GradientBandEdge(i32 band, i32 height) {
  // Exact in integers: the fraction is remainder / 64, so a tie is remainder 32.
  i64 scaled = (i64)band * height;
  i64 row = scaled / GradientBands, remainder = scaled % GradientBands;
  if (remainder > GradientBands / 2 || (remainder == GradientBands / 2 && (row & 1))) row++;
  return (i32)row;
}
