// The wizard MAINDIALOG, run modally over the background window.
#pragma once
#include <windows.h>

// Returns when the wizard has ended.
void RunMainDialog(HWND owner);
