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

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);

void Initialise(HWND window) {
  CenterOnScreen(window);
  static const TControlText kTexts[] = {{kIdcCancel, kStrCancelButton}};
  SetDialogTexts(window, kStrProgressCaption, kTexts);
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
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (!dc) return;
  RECT band;
  GetControlRect(window, kIdcHeaderBand, &band);
  FillSolidRect(dc, band, kWhite);

  RECT title = band;
  title.left = 17;
  title.top = 9;
  DrawDialogText(window, dc, title, 0, kBlack, true, true, LoadDialogText(kStrInfoTitle).c_str());

  RECT subtitle = band;
  subtitle.left = 40;
  subtitle.top = 24;
  Text line = FormatDialogText(LoadDialogText(kStrInstallingProduct), Settings.ProductName);
  DrawDialogText(window, dc, subtitle, 0, kBlack, false, true, line.c_str());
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
  return DialogBoxParamA(GetModuleHandleA(nullptr), kDlgProgress, wizard, ProgressDialogProc, 0);
}
