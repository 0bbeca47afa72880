/*
 * Runs the background dialog. On creation it loads the pictures, drops the caption unless the
 * settings ask for one, stretches the window over the desktop, and creates the off-screen DC and
 * bitmap sized to the client area. ShowComposed then forces the first paint, in which
 * PaintBackground composes and reveals the image; later paints only copy it. The globals here are
 * shared with the paint code, and WM_DESTROY frees the off-screen objects.
 */
#include "background/win32/background_window.h"

#include "background/win32/pictures.h"
#include "common/resource_ids.h"
#include "platform/win32/ui_text.h"
#include "startup/settings.h"
#include "startup/win32/window_helpers.h"

HDC OffscreenDC;
HBITMAP OffscreenBitmap;
HBITMAP BackgroundBitmap;
HBITMAP WizardBitmap;
bool BackgroundComposed;

static void OnInitDialog(HWND window, const char* package) {
  SetUiWindowText(window, LoadUiText(kStrFinishedCaption));  // "Setup", as the finish message's caption
  // The pictures load before anything is painted, so BackgroundBitmap is ready for the first
  // composition.
  LoadPictures(package);
  if (!Settings.BackgroundCaption) {
    // The style change only takes effect with the SWP_FRAMECHANGED call in ShowComposed.
    SetWindowLongPtrA(window, GWL_STYLE, WS_POPUP);
    SetWindowLongPtrA(window, GWL_EXSTYLE, WS_EX_CONTROLPARENT);
  }
  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  MoveWindow(window, desktop.left, desktop.top, desktop.right, desktop.bottom, FALSE);

  RECT client;
  GetClientRect(window, &client);
  HDC windowDC = GetDC(window);
  OffscreenDC = CreateCompatibleDC(windowDC);
  // The bitmap is sized once, here; if the window later grows, CopyImage fills the uncovered part
  // with the base.
  OffscreenBitmap = CreateCompatibleBitmap(windowDC, client.right, client.bottom);
  ReleaseDC(window, windowDC);
}

// Shows the finished background, with its first paint and its effects done.
static void ShowComposed(HWND window) {
  HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kIconSetup));
  SetClassLongPtrA(window, GCLP_HICON, (LONG_PTR)icon);
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  ShowWindow(window, SW_SHOWNORMAL);
  // The whole client area is invalidated without erasing, because the paint covers all of it.
  InvalidateRect(window, nullptr, FALSE);
  ProcessPendingMessages();  // the first paint, with its effects, before the wizard
}

static void OnPaint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT painted;
  if (dc) PaintBackground(window, dc, &painted);
  EndPaint(window, &paint);
}

INT_PTR CALLBACK BackDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(window, (const char*)lParam);
      return 0;
    case WM_PAINT:
      OnPaint(window);
      return 0;
    case WM_ERASEBKGND:
      // The paint covers the whole client area; erasing first would flicker.
      SetWindowLongPtrA(window, DWLP_MSGRESULT, 1);
      return 1;
    case WM_COMMAND:
      // The background stays until the installer closes it.
      return 0;
    case WM_DESTROY:
      // The handles are zeroed after deletion, so any later paint takes PaintBackground's
      // plain-base path.
      if (OffscreenBitmap) DeleteObject(OffscreenBitmap);
      if (OffscreenDC) DeleteDC(OffscreenDC);
      OffscreenBitmap = 0;
      OffscreenDC = 0;
      return 0;
  }
  return 0;
}

HWND ShowBackground(const char* package) {
  HWND window = OpenUiDialog(kDlgBackground, nullptr, BackDlgProc, (LPARAM)package);
  if (window) ShowComposed(window);
  return window;
}

void CloseBackground(HWND window) {
  if (window) DestroyWindow(window);
}
