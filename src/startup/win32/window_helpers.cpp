/*
 * Centres a window on the primary screen and drains the thread's message queue without blocking.
 */
#include "startup/win32/window_helpers.h"

void CenterOnScreen(HWND window) {
  RECT r;
  if (!GetWindowRect(window, &r)) return;
  // An 800-pixel screen and a 400-pixel window leave 400 pixels, so the left edge goes to 200.
  int left = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
  int top = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
  SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ProcessPendingMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}
