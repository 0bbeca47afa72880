// The full-screen background window BACKDLG behind the wizard: it composes its
// image once off screen, shows it on its first activation and then runs the
// wizard on top of itself.
#pragma once
#include <windows.h>

#include "common/types.h"

extern HDC OffscreenDC;
extern HBITMAP OffscreenBitmap;
extern HBITMAP BackgroundBitmap;  // 0 = no background picture
extern HBITMAP WizardBitmap;      // 0 = the wizard keeps its built-in picture
extern bool BackgroundComposed;
extern bool WizardShown;

INT_PTR CALLBACK BackDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Paints the client area (composing the image on the first call) and returns
// the client rectangle in `out`.
void PaintBackground(HWND window, HDC paintDC, RECT* out);
