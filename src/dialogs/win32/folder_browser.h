// The shell's folder browser, titled with the string table's browse title,
// rooted at the computer's drives and opened on the start folder.
#pragma once
#include <windows.h>

#include "common/text.h"

// True when the user chose a file-system folder: path is that folder. False
// when the browser was cancelled or could not start; path is then meaningless.
bool BrowseForFolder(HWND owner, const Text& startFolder, Text& path);
