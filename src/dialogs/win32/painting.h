// Drawing shared by the installer's dialogs: the white areas and header bands
// they paint themselves, and their texts in a font derived from the dialog's.
// Every call creates its brush or font and deletes it again.
#pragma once
#include <windows.h>

#include "common/text.h"

void FillSolidRect(HDC dc, const RECT& rect, COLORREF color);
// A one-pixel frame along the rectangle's border.
void FrameSolidRect(HDC dc, const RECT& rect, COLORREF color);
// The control's window rectangle in the dialog's client coordinates.
void GetControlRect(HWND dialog, int control, RECT* rect);
// A string-table text with its "%s" replaced by the argument (UTF-8, as the
// dialogs show texts), in black,
// word-wrapped and clipped to the rectangle, in the dialog's own font face:
// `height` 0 keeps the dialog font's height. Opaque text is drawn on white.
// The device context's font, colours and background mode are left as found.
void DrawDialogText(HWND dialog, HDC dc, const RECT& rect, int height, bool bold, bool transparent, UINT textId,
                    const Text& argument);

// The white header band of a page (its hidden control kIdcHeaderBand): a bold
// title and below it a subtitle, string-table texts, the subtitle's "%s"
// replaced by an argument. The texts stop RightMargin short of the band's end.
struct THeaderBand {
  u16 Title, Subtitle;
  u8 TitleLeft, SubtitleLeft, RightMargin;
};
void PaintHeaderBand(HWND dialog, HDC dc, const THeaderBand& band, const Text& argument);
