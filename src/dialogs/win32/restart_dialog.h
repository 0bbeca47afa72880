// The restart dialog 134: Windows must restart to finish the installation.
#pragma once
#include <windows.h>

INT_PTR CALLBACK RestartDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Runs dialog 134 owned by owner; Restart restarts Windows.
void RunRestartDialog(HWND owner);
