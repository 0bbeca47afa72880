// The windows of the installer's dialogs that other parts address: the
// wizard holds the hidden controls the extraction reads, the progress dialog
// owns the questions, the please-wait window shows the post-install status.
#pragma once
#include <windows.h>

#include "common/text.h"

extern HWND MainDialog;      // set when the wizard starts; 0 before
extern HWND ProgressDialog;  // keeps its value after the dialog has ended
extern HWND InfoWindow;      // 0 except while the post-install steps run

// Runs the dialog template of this program modally, owned by owner; the
// dialog's result, or -1 (0 without an owner) when it could not be created.
INT_PTR RunDialog(LPCSTR name, HWND owner, DLGPROC procedure, LPARAM parameter);

// Loads string-table text id.
Text LoadDialogText(UINT id);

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
// An empty DestDir becomes the current folder.
void FillEmptyDestDir();
// DestDir becomes the text of the wizard's folder edit.
void ReadDestDir(HWND wizard);
// The text of a dialog control, at most maxLength characters.
Text ControlText(HWND dialog, int control, int maxLength);
