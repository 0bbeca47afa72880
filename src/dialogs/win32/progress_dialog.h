// The progress dialog PROGRESSEX, shown while the installation's script runs
// the extraction, and the please-wait window PROGRESSINFO.
#pragma once
#include <windows.h>

INT_PTR CALLBACK InfoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Shows PROGRESSEX owned by owner, with its animation running; the owner takes
// no input until it closes. 0 when it could not be created.
HWND OpenProgressDialog(HWND owner);
// Stops the animation and closes the dialog; the owner takes input again.
void CloseProgressDialog(HWND progress);
// The dialog's Cancel was pressed since it opened: the extraction ends before
// its next entry.
bool ProgressCancelPressed();
