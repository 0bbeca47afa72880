// The arithmetic of the background's colour gradient: colour values from the
// settings, the 64 band colours and the rows each band covers. The painting
// itself is in win32/.
#pragma once
#include "common/types.h"

const i32 GradientBands = 64;

// Colour references keep red in the low byte, then green, then blue.
inline u32 MakeRgb(u32 red, u32 green, u32 blue) { return red | (green << 8) | (blue << 16); }

// A negative value names a system colour by its low byte; any other value is
// the colour reference itself.
u32 ResolveColor(i32 value);

// a * b / c from a 64-bit product, rounded to the nearest integer with halves
// away from zero; -1 when c is 0 (the system's MulDiv convention).
i32 MulDivRounded(i32 a, i32 b, i32 c);

// Fills colors[0 .. GradientBands-1] from top to bottom; band 0 is exactly top
// and the last band exactly bottom. The high byte of every band is 0.
void GradientBandColors(u32 top, u32 bottom, u32* colors);

// First row of band i (0 .. GradientBands) when the bands share `height` rows:
// i * height / 64 rounded to the nearest row, ties to even. Band i covers the
// rows from GradientBandEdge(i) up to GradientBandEdge(i + 1).
i32 GradientBandEdge(i32 band, i32 height);
