// The background's base: the vertical gradient or the plain colour, and the
// tiled picture.
#pragma once
#include <windows.h>

#include "background/gradient.h"

extern u32 GradientColors[GradientBands];  // colour references
extern bool GradientReady;

// Builds GradientColors from the settings the first time; later calls do nothing.
void BuildGradient();
// Rows count from the DC's row 0: callers pass rectangles with top 0.
void PaintGradient(HDC dc, const RECT& rect);
void PaintSolid(HDC dc, const RECT& rect, COLORREF color);
// Tiles a w x h picture over OffscreenDC from its top-left corner, covering
// clientWidth x clientHeight.
void TilePicture(HDC pictureDC, int w, int h, int clientWidth, int clientHeight);
