// What the programs show, through the wide calls. Their own texts and dialogs
// come from the resources of the language chosen at start (one set per
// language, common/language.h); the texts they compose are UTF-8 inside a
// Text and become UTF-16 at the call that shows them. Names of files, folders
// and registry keys stay 8-bit in the system's code page everywhere else.
#pragma once
#include <windows.h>

#include "common/text.h"

// Chooses the language of the texts and dialogs: the package's stored choice
// (common/language.h), or the user's UI language.
void ChooseUiLanguage(u8 stored);

// A string-table text of the chosen language as UTF-8 (the first language's
// when the chosen one lacks it; empty when neither has it).
Text LoadUiText(UINT id);
// The dialog template of the chosen language, as LoadUiText falls back; null
// when there is none.
LPCDLGTEMPLATEW UiDialogTemplate(LPCSTR name);
// That template as a modal dialog: its result, or -1 when it could not be made.
INT_PTR RunUiDialog(LPCSTR name, HWND owner, DLGPROC procedure, LPARAM parameter);
// That template as a modeless dialog; null when it could not be made.
HWND OpenUiDialog(LPCSTR name, HWND owner, DLGPROC procedure, LPARAM parameter);

// An 8-bit text in the code page (0: the system's ANSI code page) as UTF-8;
// a code page the system lacks reads as the ANSI code page.
Text Utf8FromCodePage(const Text& text, u32 codePage);
// A UTF-8 text in the code page (0: the system's ANSI code page); characters
// the page lacks become its default character.
Text CodePageFromUtf8(const Text& utf8, u32 codePage);

// The UTF-16 form of a UTF-8 text, for the calls that take it. Never null.
class WideText {
 public:
  explicit WideText(const Text& utf8);
  ~WideText();
  WideText(const WideText&) = delete;
  WideText& operator=(const WideText&) = delete;
  const WCHAR* c_str() const { return data_ ? data_ : L""; }

 private:
  WCHAR* data_ = nullptr;
};
// A UTF-16 text of length characters (-1: up to its NUL) as UTF-8.
Text Utf8FromWide(const WCHAR* wide, int length);

// Windows 95, 98 and ME have few of the wide calls: there the dialogs are
// made, and the texts of windows set, through the 8-bit calls in the system's
// code page.
void SetUiWindowText(HWND window, const Text& utf8);
void SetUiItemText(HWND dialog, int control, const Text& utf8);
// MessageBoxW with UTF-8 texts.
int UiMessageBox(HWND owner, const Text& text, const Text& caption, UINT type);
