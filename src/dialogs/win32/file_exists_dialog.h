// The question about a file that already exists: it names the file, shows
// the size and date of the copy on disk and of the package's copy, and offers
// Yes, No, Yes to all, No to all and only-older-files.
#pragma once
#include <windows.h>

#include "extract/extract_host.h"

INT_PTR CALLBACK FileExistDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the dialog modally, owned by owner; Esc answers No.
FileExistsAnswer AskFileExistsDialog(HWND owner, const FileExistsQuestion& question);
