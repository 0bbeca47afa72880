#include "background/win32/background_window.h"

#include "background/win32/pictures.h"
#include "dialogs/resource_ids.h"
#include "dialogs/win32/main_dialog.h"
#include "startup/settings.h"
#include "startup/win32/window_helpers.h"

HDC OffscreenDC;
HBITMAP OffscreenBitmap;
HBITMAP BackgroundBitmap;
HBITMAP WizardBitmap;
bool BackgroundComposed;
bool WizardShown;

static void OnInitDialog(HWND window) {
  LoadPictures();
  if (!Settings.BackgroundCaption) {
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
  OffscreenBitmap = CreateCompatibleBitmap(windowDC, client.right, client.bottom);
  ReleaseDC(window, windowDC);
}

// The first real activation shows the finished background and then hands over
// to the wizard; when the wizard returns the installer is done.
static void OnFirstActivation(HWND window) {
  WizardShown = true;
  HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kIconSetup));
  SetClassLongPtrA(window, GCLP_HICON, (LONG_PTR)icon);
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  ShowWindow(window, SW_SHOWNORMAL);
  InvalidateRect(window, nullptr, FALSE);
  ProcessPendingMessages();  // the first paint, with its effects, before the wizard
  RunMainDialog(window);
  EndDialog(window, 1);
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
      OnInitDialog(window);
      return 0;
    case WM_ACTIVATE:
      // A click activation (WA_CLICKACTIVE) is not the start signal.
      if (!WizardShown && LOWORD(wParam) == WA_ACTIVE) OnFirstActivation(window);
      return 0;
    case WM_PAINT:
      OnPaint(window);
      return 0;
    case WM_ERASEBKGND:
      // The paint covers the whole client area; erasing first would flicker.
      SetWindowLongPtrA(window, DWLP_MSGRESULT, 1);
      return 1;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(window, LOWORD(wParam));
      return 0;
    case WM_DESTROY:
      if (OffscreenBitmap) DeleteObject(OffscreenBitmap);
      if (OffscreenDC) DeleteDC(OffscreenDC);
      OffscreenBitmap = 0;
      OffscreenDC = 0;
      DeletePictureLeftovers();  // nothing of the picture archive stays in the temporary folder
      return 0;
  }
  return 0;
}
