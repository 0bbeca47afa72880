// The full-screen window behind the wizard, shown modally by the run sequence.
#pragma once
#include <windows.h>

INT_PTR CALLBACK BackgroundDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
