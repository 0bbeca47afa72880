#include "dialogs/win32/progress_dialog.h"

#include <commctrl.h>

#include "dialogs/dialog_state.h"
#include "dialogs/resource_ids.h"
#include "dialogs/win32/dialog_windows.h"
#include "dialogs/win32/painting.h"
#include "dialogs/win32/progress_host.h"
#include "extract/extraction.h"
#include "startup/settings.h"
#include "startup/win32/window_helpers.h"

namespace {

void Initialise(HWND window) {
  static const TControlText kTexts[] = {{kIdcCancel, kStrCancelButton}};
  SetUpDialog(window, kStrProgressCaption, kTexts);
  SendDlgItemMessageA(window, kIdcProgressBar, PBM_SETPOS, 0, 0);
  ProgressDialog = window;
  ShowWindow(window, SW_SHOWNORMAL);
  // The whole extraction runs inside this call, before the initialisation returns.
  SendMessageA(window, WM_COMMAND, kIdcOk, 1);
}

void RunExtraction(HWND window) {
  HWND animation = GetDlgItem(window, kIdcAnimation);
  SendMessageA(animation, ACM_OPENA, (WPARAM)GetModuleHandleA(nullptr), (LPARAM)MAKEINTRESOURCEA(kAviProgress));
  ProcessPendingMessages();

  ProgressHost host(MainDialog, window);
  ExtractArchive(host);

  SendMessageA(animation, ACM_STOP, 0, 0);
  EndDialog(window, host.EndResult() == 2 ? 2 : 1);
}

void Paint(HWND window) {
  static const THeaderBand kBand = {kStrInfoTitle, kStrInstallingProduct, 17, 40, 0};
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (!dc) return;
  PaintHeaderBand(window, dc, kBand, Settings.ProductName);
  EndPaint(window, &paint);
}

}  // namespace

INT_PTR CALLBACK ProgressDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      Initialise(window);
      return FALSE;
    case WM_PAINT:
      Paint(window);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == kIdcOk) RunExtraction(window);
      // Cancel takes effect between archive entries: the extraction sees the flag.
      if (LOWORD(wParam) == kIdcCancel) AbortInstall = 1;
      return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK InfoWindowProc(HWND window, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) CenterOnScreen(window);
  return FALSE;
}

INT_PTR RunProgressDialog(HWND wizard) {
  return RunDialog(kDlgProgress, wizard, ProgressDialogProc, 0);
}
