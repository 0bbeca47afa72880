#include "background/win32/background_window.h"

// Stand-in until the background window is built: it ends as soon as it has
// been created, so the run sequence carries on to its end.
INT_PTR CALLBACK BackDlgProc(HWND window, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    EndDialog(window, 0);
    return TRUE;
  }
  return FALSE;
}
