// Window and message helpers of the stub.
#pragma once
#include <windows.h>

// Centres the window on the primary screen; size and Z order stay.
void CenterOnScreen(HWND window);
// Handles every message waiting for this thread's windows without waiting; a
// quit message is dropped, so the modal loop that runs us keeps running.
void ProcessPendingMessages();
