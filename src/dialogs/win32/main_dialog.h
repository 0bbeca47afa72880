// The wizard MAINDIALOG, run modally over the background window: it welcomes
// the user, asks for the destination folder and, on Next, runs the
// installation.
#pragma once
#include <windows.h>

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Returns when the wizard has ended.
void RunMainDialog(HWND owner);
