/*
 * Runs the modeless progress dialog and records its Cancel. OpenProgressDialog resets the flag,
 * creates and shows the dialog, disables its owner and starts the animation. The extraction polls
 * ProgressCancelPressed between entries. CloseProgressDialog stops the animation, enables the
 * owner again and destroys the window.
 */
#include "dialogs/win32/progress_dialog.h"

#include <commctrl.h>

#include "common/resource_ids.h"
#include "dialogs/win32/dialog_windows.h"
#include "dialogs/win32/painting.h"
#include "startup/settings.h"
#include "startup/win32/window_helpers.h"

namespace {

// Only one progress dialog is ever open.
bool CancelPressed;

void Initialise(HWND window) {
  static const TControlText kTexts[] = {{kIdcCancel, kStrCancelButton}};
  SetUpDialog(window, kStrProgressCaption, kTexts);
  SendDlgItemMessageA(window, kIdcProgressBar, PBM_SETPOS, 0, 0);
}

void Paint(HWND window) {
  // The title starts 17 pixels and the subtitle 40 pixels from the band's left, with no right
  // margin.
  static const THeaderBand kBand = {kStrInfoTitle, kStrInstallingProduct, 17, 40, 0};
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (!dc) return;
  PaintHeaderBand(window, dc, kBand, ShownPackageText(Settings.ProductName));
  EndPaint(window, &paint);
}

INT_PTR CALLBACK ProgressDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      Initialise(window);
      return FALSE;
    case WM_PAINT:
      Paint(window);
      return TRUE;
    case WM_COMMAND:
      // Cancel takes effect between archive entries: the extraction asks.
      if (LOWORD(wParam) == kIdcCancel) CancelPressed = true;
      // Every command is claimed and none ends the dialog; only CloseProgressDialog closes it.
      return TRUE;
  }
  return FALSE;
}

}  // namespace

INT_PTR CALLBACK InfoWindowProc(HWND window, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) CenterOnScreen(window);
  return FALSE;
}

HWND OpenProgressDialog(HWND owner) {
  CancelPressed = false;
  HWND window = OpenDialog(kDlgProgress, owner, ProgressDialogProc, 0);
  if (!window) return nullptr;
  // With its owner disabled, the modeless dialog takes the input as a modal one would while the
  // run goes on.
  if (owner) EnableWindow(owner, FALSE);
  ShowWindow(window, SW_SHOWNORMAL);
  HWND animation = GetDlgItem(window, kIdcAnimation);
  SendMessageA(animation, ACM_OPENA, (WPARAM)GetModuleHandleA(nullptr), (LPARAM)MAKEINTRESOURCEA(kAviProgress));
  // Handles the queued messages so the dialog and its animation are drawn before the caller goes
  // on.
  ProcessPendingMessages();
  return window;
}

void CloseProgressDialog(HWND progress) {
  if (!progress) return;
  SendMessageA(GetDlgItem(progress, kIdcAnimation), ACM_STOP, 0, 0);
  HWND owner = GetWindow(progress, GW_OWNER);
  // The owner first, so that the system activates it when the dialog goes.
  if (owner) EnableWindow(owner, TRUE);
  DestroyWindow(progress);
}

bool ProgressCancelPressed() { return CancelPressed; }
