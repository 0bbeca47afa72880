#include "dialogs/win32/painting.h"

#include "dialogs/resource_ids.h"
#include "dialogs/win32/dialog_windows.h"

static void PaintWithBrush(HDC dc, const RECT& rect, COLORREF color, bool frame) {
  HBRUSH brush = CreateSolidBrush(color);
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
  SetRectEmpty(rect);
  if (!GetWindowRect(GetDlgItem(dialog, control), rect)) return;
  // The dialogs are never mirrored: both corners map as points.
  MapWindowPoints(HWND_DESKTOP, dialog, (POINT*)rect, 2);
}

// The dialog font's metrics and face: the template's font, or the system font
// for a dialog that has none.
static void ReadDialogFont(HWND dialog, HDC dc, TEXTMETRICA* metrics, char* face, int faceSize) {
  HGDIOBJ font = (HGDIOBJ)SendMessageA(dialog, WM_GETFONT, 0, 0);
  if (!font) font = GetStockObject(SYSTEM_FONT);
  HGDIOBJ previous = SelectObject(dc, font);
  if (!GetTextMetricsA(dc, metrics)) ZeroMemory(metrics, sizeof(*metrics));
  if (!GetTextFaceA(dc, faceSize, face)) face[0] = 0;
  SelectObject(dc, previous);
}

void DrawDialogText(HWND dialog, HDC dc, const RECT& rect, int height, bool bold, bool transparent, UINT textId,
                    const Text& argument) {
  TEXTMETRICA metrics;
  char face[256];
  ReadDialogFont(dialog, dc, &metrics, face, sizeof(face));

  LOGFONTA logFont;
  ZeroMemory(&logFont, sizeof(logFont));
  logFont.lfHeight = height != 0 ? height : metrics.tmHeight;
  logFont.lfWeight = bold ? FW_BOLD : 0;
  logFont.lfCharSet = metrics.tmCharSet;
  logFont.lfQuality = PROOF_QUALITY;
  logFont.lfPitchAndFamily = metrics.tmPitchAndFamily;
  lstrcpynA(logFont.lfFaceName, face, LF_FACESIZE);

  int previousMode = SetBkMode(dc, transparent ? TRANSPARENT : OPAQUE);
  COLORREF previousBack = transparent ? 0 : SetBkColor(dc, RGB(255, 255, 255));
  HFONT font = CreateFontIndirectA(&logFont);
  HGDIOBJ previousFont = font ? SelectObject(dc, font) : nullptr;
  COLORREF previousColor = SetTextColor(dc, RGB(0, 0, 0));

  RECT box = rect;
  Text text = FormatDialogText(LoadDialogText(textId), argument);
  DrawTextA(dc, text.c_str(), -1, &box, DT_WORDBREAK);

  if (font) {
    SelectObject(dc, previousFont);
    DeleteObject(font);
  }
  SetBkMode(dc, previousMode);
  if (!transparent) SetBkColor(dc, previousBack);
  SetTextColor(dc, previousColor);
}

void PaintHeaderBand(HWND dialog, HDC dc, const THeaderBand& band, const Text& argument) {
  RECT box;
  GetControlRect(dialog, kIdcHeaderBand, &box);
  FillSolidRect(dc, box, RGB(255, 255, 255));
  box.right -= band.RightMargin;
  box.left = band.TitleLeft;
  box.top = 9;
  DrawDialogText(dialog, dc, box, 0, true, true, band.Title, Text());
  box.left = band.SubtitleLeft;
  box.top = 24;
  DrawDialogText(dialog, dc, box, 0, false, true, band.Subtitle, argument);
}
