// The full-screen background window BACKDLG behind the wizard.
#pragma once
#include <windows.h>

INT_PTR CALLBACK BackDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
