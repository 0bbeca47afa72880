// What every dialog of the installer shares: running a template, texts from
// the string table, and the please-wait window that shows the post-install
// status.
#pragma once
#include <windows.h>

#include "common/text.h"

extern HWND InfoWindow;  // 0 except while the post-install steps run

// Runs the dialog template of this program in the chosen language
// (platform/win32/ui_text.h) modally, owned by owner; the dialog's result, or
// -1 (0 without an owner) when it could not be created.
INT_PTR RunDialog(LPCSTR name, HWND owner, DLGPROC procedure, LPARAM parameter);
// The same template as a modeless dialog; null when it could not be created.
HWND OpenDialog(LPCSTR name, HWND owner, DLGPROC procedure, LPARAM parameter);

// Loads string-table text id in the chosen language, as UTF-8: every text
// the dialogs show is UTF-8 (platform/win32/ui_text.h).
Text LoadDialogText(UINT id);
// A text of the package's settings (in the code page the package records) as
// the dialogs show it.
Text ShownPackageText(const Text& text);
// A name or path (8-bit, in the system's code page, as the files take it) as
// the dialogs show it.
Text ShownPath(const Text& path);

// A control and the string-table text it shows.
struct TControlText {
  u16 Control, StringId;
};
// What every dialog does first: it centres itself on the screen and sets its
// caption and its controls' texts from the string table (one table and one
// call per dialog instead of a load and a set per text).
void SetUpDialog(HWND window, UINT caption, const TControlText* texts, int count);
template <int N>
void SetUpDialog(HWND window, UINT caption, const TControlText (&texts)[N]) {
  SetUpDialog(window, caption, texts, N);
}
// The pattern with each "%s" replaced by the argument; no other "%" sequence
// is read, so a text cannot ask for an argument it was not given.
Text FormatDialogText(const Text& pattern, const Text& argument);
// Sets the control's text to the string-table text with its "%s" replaced by
// the argument.
void SetFormattedText(HWND window, int control, UINT textId, const Text& argument);
// The please-wait window's status line: the string-table text with its "%s"
// replaced by the argument. Nothing while the window is not there.
void ShowInfoStatus(UINT textId, const Text& argument);
// The process's current folder; empty when it cannot be read.
Text CurrentFolder();
// The text of a dialog control, at most maxLength characters, in the system's
// code page: for the controls that hold a path.
Text ControlText(HWND dialog, int control, int maxLength);
