/*
 * Holds the 64 gradient colours, built once from the settings, and paints the base layers: the
 * gradient bands, a solid fill, or the picture tiled into the off-screen image. PaintGradient
 * reads GradientColors, so BuildGradient must run before it.
 */
#include "background/win32/background_paint.h"

#include "background/win32/background_window.h"
#include "startup/settings.h"

u32 GradientColors[GradientBands];
bool GradientReady;

void BuildGradient() {
  if (GradientReady) return;
  GradientBandColors(ResolveColor(Settings.GradientTop), ResolveColor(Settings.GradientBottom), GradientColors);
  GradientReady = true;
}

void PaintGradient(HDC dc, const RECT& rect) {
  int height = rect.bottom - rect.top;
  for (int i = 0; i < GradientBands; i++) {
    int from = GradientBandEdge(i, height), to = GradientBandEdge(i + 1, height);
    // Below 64 rows, some bands have equal edges and are skipped.
    if (from == to) continue;
    HBRUSH brush = CreateSolidBrush(GradientColors[i]);
    if (!brush) continue;
    HGDIOBJ previous = SelectObject(dc, brush);
    PatBlt(dc, rect.left, from, rect.right - rect.left, to - from, PATCOPY);
    // The previous brush goes back before this one is deleted, so the DC never holds a deleted
    // brush.
    SelectObject(dc, previous);
    DeleteObject(brush);
  }
}

void PaintSolid(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  if (!brush) return;
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void TilePicture(HDC pictureDC, int w, int h, int clientWidth, int clientHeight) {
  if (w <= 0 || h <= 0) return;
  // The last tiles may overhang the client edge; BitBlt clips them.
  for (int y = 0; y < clientHeight; y += h)
    for (int x = 0; x < clientWidth; x += w) BitBlt(OffscreenDC, x, y, w, h, pictureDC, 0, 0, SRCCOPY);
}
