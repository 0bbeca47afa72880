/*
 * Thin wrappers over the platform UI-text layer that run dialog templates, load string-table
 * texts, convert package and path texts for display, and fill in "%s" placeholders. SetUpDialog,
 * SetFormattedText and ShowInfoStatus all come down to the same load-then-set step. ShowInfoStatus
 * does nothing while InfoWindow is null.
 */
#include "dialogs/win32/dialog_windows.h"

#include <string.h>

#include "common/resource_ids.h"
#include "platform/win32/ui_text.h"
#include "startup/settings.h"
#include "startup/win32/window_helpers.h"

HWND InfoWindow;

INT_PTR RunDialog(LPCSTR name, HWND owner, DLGPROC procedure, LPARAM parameter) {
  return RunUiDialog(name, owner, procedure, parameter);
}

HWND OpenDialog(LPCSTR name, HWND owner, DLGPROC procedure, LPARAM parameter) {
  return OpenUiDialog(name, owner, procedure, parameter);
}

Text LoadDialogText(UINT id) { return LoadUiText(id); }

Text ShownPackageText(const Text& text) { return Utf8FromCodePage(text, Settings.CodePage); }

Text ShownPath(const Text& path) { return Utf8FromCodePage(path, 0); }

void SetUpDialog(HWND window, UINT caption, const TControlText* texts, int count) {
  CenterOnScreen(window);
  SetUiWindowText(window, LoadDialogText(caption));
  for (int i = 0; i < count; i++) SetUiItemText(window, texts[i].Control, LoadDialogText(texts[i].StringId));
}

Text FormatDialogText(const Text& pattern, const Text& argument) {
  Text result;
  for (i32 i = 0; i < pattern.Length(); i++) {
    // Only a '%' followed by 's' is replaced; a lone '%' or a final one is copied as it is. For
    // example, "Copy %s to %d" with "a.txt" gives "Copy a.txt to %d".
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
  SetUiItemText(window, control, FormatDialogText(LoadDialogText(textId), argument));
}

void ShowInfoStatus(UINT textId, const Text& argument) {
  if (InfoWindow) SetFormattedText(InfoWindow, kIdcInfoText, textId, argument);
}

Text ControlText(HWND dialog, int control, int maxLength) {
  char buffer[1024];
  // The cap of 1023 leaves room for the terminator, which GetDlgItemTextA counts in its size
  // argument, hence maxLength + 1.
  if (maxLength > (int)sizeof buffer - 1) maxLength = sizeof buffer - 1;
  int n = GetDlgItemTextA(dialog, control, buffer, maxLength + 1);
  return Text(buffer, n > 0 ? n : 0);
}

Text CurrentFolder() {
  char folder[MAX_PATH + 1];
  DWORD n = GetCurrentDirectoryA(sizeof folder, folder);
  // A result at or above the buffer size means the path did not fit, because the API then returns
  // the size it needs. That case gives an empty text, as a failure does.
  return Text(folder, n == 0 || n >= sizeof folder ? 0 : (i32)n);
}
