/*
 * Runs the restart question modally: Restart asks Windows to restart and ends the dialog with 1,
 * Cancel ends it with 2. RunRestartDialog does not pass the result on to its caller.
 */
#include "dialogs/win32/restart_dialog.h"

#include "common/resource_ids.h"
#include "dialogs/win32/dialog_windows.h"
#include "postinstall/replace_at_restart.h"

namespace {

void Initialise(HWND window) {
  static const TControlText kTexts[] = {
      {kIdcRestartText, kStrRestartText}, {kIdcCancel, kStrRestartCancel}, {kIdcOk, kStrRestartButton}};
  SetUpDialog(window, kStrRestartCaption, kTexts);
}

}  // namespace

INT_PTR CALLBACK RestartDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      Initialise(window);
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wParam) == kIdcOk) {
        // The restart is requested before the dialog ends, while it is still on screen.
        RestartWindows(Text(), true, true);
        EndDialog(window, 1);
        return TRUE;
      }
      if (LOWORD(wParam) == kIdcCancel) {
        EndDialog(window, 2);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

void RunRestartDialog(HWND owner) {
  RunDialog(MAKEINTRESOURCEA(kDlgRestart), owner, RestartDialogProc, 0);
}
