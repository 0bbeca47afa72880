// The password questions: whether the password typed earlier serves this
// entry too (Yes, No, Yes to all), and the password itself.
#pragma once
#include <windows.h>

#include "extract/extract_host.h"

INT_PTR CALLBACK UsePwdDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK PwdDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Shows the entry's file name; Esc answers No.
UsePasswordAnswer AskUsePasswordDialog(HWND owner, const Text& entryName);
// Shows the whole entry name; OK puts at most 24 characters of the input into
// password (25 bytes), Cancel or Esc returns false.
bool AskPasswordDialog(HWND owner, const Text& entryName, char* password);
