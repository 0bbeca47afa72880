// The next-volume question: the archive continues in a file that is not where
// it was expected; the user names its place by typing a path or browsing to a
// folder.
#pragma once
#include <windows.h>

#include "common/text.h"

INT_PTR CALLBACK AskVolDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Opens with expectedPath in the edit, all of it selected. OK puts the edit's
// text (at most 254 characters) into answer and returns true; Cancel, Esc and
// the close box return false.
bool AskNextVolumeDialog(HWND owner, const Text& expectedPath, Text& answer);
