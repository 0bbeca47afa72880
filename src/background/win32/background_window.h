// The full-screen background window BACKDLG behind the wizard: it composes its
// image once off screen and shows it until the installer closes it.
#pragma once
#include <windows.h>

#include "common/types.h"

extern HDC OffscreenDC;
extern HBITMAP OffscreenBitmap;
extern HBITMAP BackgroundBitmap;  // 0 = no background picture
extern HBITMAP WizardBitmap;      // 0 = the wizard keeps its built-in picture
extern bool BackgroundComposed;

INT_PTR CALLBACK BackDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Creates the window over the whole desktop with the pictures of the package's
// picture archive, and returns once its first paint (with the transition
// effect) is done; 0 when it could not be created.
HWND ShowBackground(const char* package);
// Closes it; nothing of the picture archive stays in the temporary folder.
void CloseBackground(HWND window);

// Paints the client area (composing the image on the first call) and returns
// the client rectangle in `out`.
void PaintBackground(HWND window, HDC paintDC, RECT* out);
