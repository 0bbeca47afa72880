// The shell's folder browser, rooted at the computer's drives and opened on
// BrowseStartDir.
#pragma once
#include <windows.h>

#include "common/text.h"

// True when the user chose a file-system folder: path is that folder and
// imageIndex its icon in the system image list. False when the browser was
// cancelled or could not start; path is then meaningless.
bool BrowseForFolder(Text& path, int& imageIndex, HWND owner, const Text& title);
