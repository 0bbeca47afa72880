/*
 * Drawing shared by the dialogs. Fills and frames both go through one helper that creates a solid
 * brush for each call and deletes it again. DrawDialogText builds a font from the dialog's current
 * font, draws a formatted string-table text and then restores the device context. PaintHeaderBand
 * combines the two for a page's white band.
 */
#include "dialogs/win32/painting.h"

#include "common/resource_ids.h"
#include "dialogs/win32/dialog_windows.h"
#include "platform/win32/ui_text.h"

static void PaintWithBrush(HDC dc, const RECT& rect, COLORREF color, bool frame) {
  HBRUSH brush = CreateSolidBrush(color);
  // If the brush cannot be created, nothing is painted.
  if (!brush) return;
  if (frame)
    FrameRect(dc, &rect, brush);
  else
    FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void FillSolidRect(HDC dc, const RECT& rect, COLORREF color) {
  PaintWithBrush(dc, rect, color, false);
}

void FrameSolidRect(HDC dc, const RECT& rect, COLORREF color) {
  PaintWithBrush(dc, rect, color, true);
}

void GetControlRect(HWND dialog, int control, RECT* rect) {
  // The rectangle stays empty when the control is missing or its window rectangle cannot be read.
  SetRectEmpty(rect);
  if (!GetWindowRect(GetDlgItem(dialog, control), rect)) return;
  // The dialogs are never mirrored: both corners map as points.
  MapWindowPoints(HWND_DESKTOP, dialog, (POINT*)rect, 2);
}

void DrawDialogText(HWND dialog, HDC dc, const RECT& rect, int height, bool bold, bool transparent, UINT textId,
                    const Text& argument) {
  // Everything selected into or set on the device context here is undone by RestoreDC.
  int saved = SaveDC(dc);
  // The font is derived from the dialog's (the system font for a dialog that has none).
  HGDIOBJ dialogFont = (HGDIOBJ)SendMessageW(dialog, WM_GETFONT, 0, 0);
  SelectObject(dc, dialogFont ? dialogFont : GetStockObject(SYSTEM_FONT));
  TEXTMETRICW metrics;
  // If the metrics cannot be read they are zero, so height 0 and character set 0 go into the font.
  if (!GetTextMetricsW(dc, &metrics)) ZeroMemory(&metrics, sizeof(metrics));
  LOGFONTW logFont;
  ZeroMemory(&logFont, sizeof(logFont));
  GetTextFaceW(dc, LF_FACESIZE, logFont.lfFaceName);
  logFont.lfHeight = height != 0 ? height : metrics.tmHeight;
  // Weight 0 lets the font mapper choose its default weight.
  logFont.lfWeight = bold ? FW_BOLD : 0;
  logFont.lfCharSet = metrics.tmCharSet;
  logFont.lfQuality = PROOF_QUALITY;
  logFont.lfPitchAndFamily = metrics.tmPitchAndFamily;
  HFONT font = CreateFontIndirectW(&logFont);
  if (font) SelectObject(dc, font);

  SetBkMode(dc, transparent ? TRANSPARENT : OPAQUE);
  if (!transparent) SetBkColor(dc, RGB(255, 255, 255));
  SetTextColor(dc, RGB(0, 0, 0));
  RECT box = rect;
  WideText text(FormatDialogText(LoadDialogText(textId), argument));
  DrawTextW(dc, text.c_str(), -1, &box, DT_WORDBREAK);

  RestoreDC(dc, saved);
  // The font is deleted only after RestoreDC has selected the original one back, because a font
  // must not be deleted while it is selected into a device context.
  if (font) DeleteObject(font);
}

void PaintHeaderBand(HWND dialog, HDC dc, const THeaderBand& band, const Text& argument) {
  RECT box;
  GetControlRect(dialog, kIdcHeaderBand, &box);
  FillSolidRect(dc, box, RGB(255, 255, 255));
  box.right -= band.RightMargin;
  box.left = band.TitleLeft;
  // The title and subtitle sit at fixed tops of 9 and 24 inside the band; the right edge moves in
  // by RightMargin, so with a margin of 0 the texts reach the band's end.
  box.top = 9;
  DrawDialogText(dialog, dc, box, 0, true, true, band.Title, kNoArgument);
  box.left = band.SubtitleLeft;
  box.top = 24;
  DrawDialogText(dialog, dc, box, 0, false, true, band.Subtitle, argument);
}
