/*
 * Picks one resource language at start and serves string-table texts and dialog templates in it.
 * When a resource is missing in that language, it falls back to the resources of kLanguages[0].
 * Texts leave as UTF-8 in a Text, and every conversion goes through UTF-16 with two calls: one to
 * size the result, one to fill it. Where GetVersion sets its high bit, dialogs and window texts go
 * through the 8-bit calls. ChooseUiLanguage has to run before the lookups; until it does, only the
 * fallback language is searched.
 */
#include "platform/win32/ui_text.h"

#include <stdlib.h>

#include "common/language.h"

namespace {

// Zero until ChooseUiLanguage runs, and while zero every lookup goes straight to kLanguages[0].
LANGID ChosenLanguage;

// The high bit of GetVersion marks the Windows 95/98/ME family.
bool NarrowSystem() { return (GetVersion() & 0x80000000) != 0; }

// A failed FindResourceEx gives null here without loading anything.
const void* LockUiResource(HRSRC found) {
  return found ? LockResource(LoadResource(GetModuleHandleW(nullptr), found)) : nullptr;
}

// The text with this id in one block of the string table: sixteen texts, each
// a length in characters and the characters.
bool TextInBlock(HRSRC block, UINT id, const WCHAR*& text, int& length) {
  const WCHAR* at = (const WCHAR*)LockUiResource(block);
  if (!at) return false;
  const WCHAR* end = (const WCHAR*)((const BYTE*)at + SizeofResource(GetModuleHandleW(nullptr), block));
  // Each entry is a WCHAR count followed by that many characters, so skipping (id & 15) entries
  // reaches the wanted one. For example, id 35 skips three entries.
  for (UINT i = 0; i < (id & 15); i++) {
    if (at >= end) return false;
    at += 1 + *at;
  }
  // A count of 0 means the block has no such text, and a count running past the resource's size is
  // refused rather than read.
  if (at >= end || *at == 0 || at + 1 + *at > end) return false;
  length = *at;
  text = at + 1;
  return true;
}

// Windows 2000 and later know the UI language apart from the user's locale;
// the programs still start on the systems before, which do not.
LANGID UserUiLanguage() {
  typedef LANGID(WINAPI * UiLanguageCall)();
  // Looked up at run time so the program still loads where kernel32 lacks this call; there the
  // user's default language ID stands in.
  UiLanguageCall call = (UiLanguageCall)(void*)GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetUserDefaultUILanguage");
  return call ? call() : GetUserDefaultLangID();
}

}  // namespace

void ChooseUiLanguage(u8 stored) {
  // PickLanguage gives an index into kLanguages, and only that entry's resource language is kept.
  ChosenLanguage = kLanguages[PickLanguage(stored, UserUiLanguage())].ResourceLanguage;
}

Text LoadUiText(UINT id) {
  // Block n+1 holds ids 16n to 16n+15: id 35 lies in block 3 (35 >> 4 = 2, plus 1).
  LPCWSTR block = MAKEINTRESOURCEW((id >> 4) + 1);
  HMODULE module = GetModuleHandleW(nullptr);
  const WCHAR* text = nullptr;
  int length = 0;
  if (ChosenLanguage && TextInBlock(FindResourceExW(module, (LPCWSTR)RT_STRING, block, ChosenLanguage), id, text, length))
    return Utf8FromWide(text, length);
  if (TextInBlock(FindResourceExW(module, (LPCWSTR)RT_STRING, block, kLanguages[0].ResourceLanguage), id, text, length))
    return Utf8FromWide(text, length);
  return Text();
}

LPCDLGTEMPLATEW UiDialogTemplate(LPCSTR name) {
  HMODULE module = GetModuleHandleW(nullptr);
  // Same order as LoadUiText: the chosen language, then kLanguages[0].
  HRSRC found = ChosenLanguage ? FindResourceExA(module, (LPCSTR)RT_DIALOG, name, ChosenLanguage) : nullptr;
  if (!found) found = FindResourceExA(module, (LPCSTR)RT_DIALOG, name, kLanguages[0].ResourceLanguage);
  return (LPCDLGTEMPLATEW)LockUiResource(found);
}

INT_PTR RunUiDialog(LPCSTR name, HWND owner, DLGPROC procedure, LPARAM parameter) {
  LPCDLGTEMPLATEW dialog = UiDialogTemplate(name);
  if (!dialog) return -1;
  HINSTANCE module = GetModuleHandleW(nullptr);
  // The same template bytes are handed to the A call; the cast only changes the pointer type.
  if (NarrowSystem()) return DialogBoxIndirectParamA(module, (LPCDLGTEMPLATEA)dialog, owner, procedure, parameter);
  return DialogBoxIndirectParamW(module, dialog, owner, procedure, parameter);
}

HWND OpenUiDialog(LPCSTR name, HWND owner, DLGPROC procedure, LPARAM parameter) {
  LPCDLGTEMPLATEW dialog = UiDialogTemplate(name);
  if (!dialog) return nullptr;
  HINSTANCE module = GetModuleHandleW(nullptr);
  if (NarrowSystem()) return CreateDialogIndirectParamA(module, (LPCDLGTEMPLATEA)dialog, owner, procedure, parameter);
  return CreateDialogIndirectParamW(module, dialog, owner, procedure, parameter);
}

Text Utf8FromWide(const WCHAR* wide, int length) {
  Text text;
  // Any negative length measures up to the NUL. The result never includes a terminator because the
  // length is passed explicitly.
  if (length < 0) length = lstrlenW(wide);
  if (length == 0) return text;
  int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
  // A failed sizing or Resize leaves the text empty.
  if (bytes > 0 && text.Resize(bytes)) WideCharToMultiByte(CP_UTF8, 0, wide, length, text.Data(), bytes, nullptr, nullptr);
  return text;
}

// Through UTF-16: from one code page to another.
static Text Convert(const Text& text, UINT from, UINT to) {
  Text result;
  if (text.Empty()) return result;
  int count = MultiByteToWideChar(from, 0, text.c_str(), text.Length(), nullptr, 0);
  // A code page the system lacks fails the sizing call and is retried as CP_ACP. CP_ACP and
  // CP_UTF8 are excluded so the retry cannot recurse again.
  if (count <= 0 && from != CP_ACP && from != CP_UTF8) return Convert(text, CP_ACP, to);
  // No terminator is needed: both conversions take the explicit count.
  WCHAR* wide = count > 0 ? (WCHAR*)malloc((size_t)count * sizeof(WCHAR)) : nullptr;
  if (!wide) return result;
  MultiByteToWideChar(from, 0, text.c_str(), text.Length(), wide, count);
  int bytes = WideCharToMultiByte(to, 0, wide, count, nullptr, 0, nullptr, nullptr);
  if (bytes > 0 && result.Resize(bytes)) WideCharToMultiByte(to, 0, wide, count, result.Data(), bytes, nullptr, nullptr);
  free(wide);
  return result;
}

Text Utf8FromCodePage(const Text& text, u32 codePage) { return Convert(text, codePage ? codePage : CP_ACP, CP_UTF8); }

Text CodePageFromUtf8(const Text& utf8, u32 codePage) { return Convert(utf8, CP_UTF8, codePage ? codePage : CP_ACP); }

WideText::WideText(const Text& utf8) {
  int count = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), utf8.Length(), nullptr, 0);
  // One extra WCHAR for the NUL, so empty or unconvertible input gives "". A failed malloc leaves
  // data_ null, and c_str then answers L"".
  data_ = (WCHAR*)malloc(((size_t)(count > 0 ? count : 0) + 1) * sizeof(WCHAR));
  if (!data_) return;
  if (count > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), utf8.Length(), data_, count);
  data_[count > 0 ? count : 0] = 0;
}

WideText::~WideText() { free(data_); }

void SetUiWindowText(HWND window, const Text& utf8) {
  if (NarrowSystem())
    SetWindowTextA(window, CodePageFromUtf8(utf8, 0).c_str());
  else
    SetWindowTextW(window, WideText(utf8).c_str());
}

void SetUiItemText(HWND dialog, int control, const Text& utf8) { SetUiWindowText(GetDlgItem(dialog, control), utf8); }

int UiMessageBox(HWND owner, const Text& text, const Text& caption, UINT type) {
  // Unlike the window-text calls, this does not check NarrowSystem.
  return MessageBoxW(owner, WideText(text).c_str(), WideText(caption).c_str(), type);
}
