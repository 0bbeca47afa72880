// The progress dialog PROGRESSEX, which runs the extraction from its own
// initialisation, and the please-wait window PROGRESSINFO.
#pragma once
#include <windows.h>

INT_PTR CALLBACK ProgressDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK InfoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Runs PROGRESSEX owned by the wizard: 2 when the extraction asked to end it
// with 2 (a password question cancelled), else 1.
INT_PTR RunProgressDialog(HWND wizard);
