#include "dialogs/win32/dialog_windows.h"

#include <string.h>

#include "common/resource_ids.h"
#include "startup/win32/window_helpers.h"

HWND InfoWindow;

INT_PTR RunDialog(LPCSTR name, HWND owner, DLGPROC procedure, LPARAM parameter) {
  return DialogBoxParamA(GetModuleHandleA(nullptr), name, owner, procedure, parameter);
}

Text LoadDialogText(UINT id) {
  char buffer[1024];
  int n = LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof buffer);
  return Text(buffer, n > 0 ? n : 0);
}

void SetUpDialog(HWND window, UINT caption, const TControlText* texts, int count) {
  CenterOnScreen(window);
  SetWindowTextA(window, LoadDialogText(caption).c_str());
  for (int i = 0; i < count; i++) SetDlgItemTextA(window, texts[i].Control, LoadDialogText(texts[i].StringId).c_str());
}

Text FormatDialogText(const Text& pattern, const Text& argument) {
  Text result;
  for (i32 i = 0; i < pattern.Length(); i++) {
    if (pattern[i] == '%' && i + 1 < pattern.Length() && pattern[i + 1] == 's') {
      result += argument;
      i++;
    } else {
      result += pattern[i];
    }
  }
  return result;
}

void SetFormattedText(HWND window, int control, UINT textId, const Text& argument) {
  SetDlgItemTextA(window, control, FormatDialogText(LoadDialogText(textId), argument).c_str());
}

void ShowInfoStatus(UINT textId, const Text& argument) {
  if (InfoWindow) SetFormattedText(InfoWindow, kIdcInfoText, textId, argument);
}

Text ControlText(HWND dialog, int control, int maxLength) {
  char buffer[1024];
  if (maxLength > (int)sizeof buffer - 1) maxLength = sizeof buffer - 1;
  int n = GetDlgItemTextA(dialog, control, buffer, maxLength + 1);
  return Text(buffer, n > 0 ? n : 0);
}

Text CurrentFolder() {
  char folder[MAX_PATH + 1];
  DWORD n = GetCurrentDirectoryA(sizeof folder, folder);
  return Text(folder, n == 0 || n >= sizeof folder ? 0 : (i32)n);
}
