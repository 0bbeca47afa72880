// Window, message and shell-icon helpers of the stub.
#pragma once
#include <windows.h>
#include <commctrl.h>

// Centres the window on the primary screen; size and Z order stay.
void CenterOnScreen(HWND window);
// Handles every message waiting for this thread's windows without waiting; a
// quit message is dropped, so the modal loop that runs us keeps running.
void ProcessPendingMessages();
// The index of the small icon the shell shows for a file of that name's type
// (the file need not exist), and the system image list it belongs to.
int SmallFileIcon(const char* fileName, HIMAGELIST* imageList);
// The same for a folder.
int SmallFolderIcon(const char* folderName, HIMAGELIST* imageList);
