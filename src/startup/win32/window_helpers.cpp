#include "startup/win32/window_helpers.h"

#include <shellapi.h>

namespace {

int SmallIcon(const char* name, DWORD attributes, HIMAGELIST* imageList) {
  SHFILEINFOA info = {};
  DWORD_PTR list = SHGetFileInfoA(name, attributes, &info, sizeof info,
                                  SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES);
  if (imageList) *imageList = (HIMAGELIST)list;
  return info.iIcon;
}

}  // namespace

void CenterOnScreen(HWND window) {
  RECT r;
  if (!GetWindowRect(window, &r)) return;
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

int SmallFileIcon(const char* fileName, HIMAGELIST* imageList) {
  return SmallIcon(fileName, FILE_ATTRIBUTE_NORMAL, imageList);
}

int SmallFolderIcon(const char* folderName, HIMAGELIST* imageList) {
  return SmallIcon(folderName, FILE_ATTRIBUTE_DIRECTORY, imageList);
}
