#include "dialogs/win32/password_dialogs.h"

#include <stdlib.h>
#include <string.h>

#include "archive/cipher.h"
#include "common/path_text.h"
#include "common/resource_ids.h"
#include "dialogs/win32/dialog_windows.h"
#include "dialogs/win32/question_texts.h"

namespace {

struct PasswordRequest {
  const Text* entryName;
  char* password;  // kMaxPasswordLength + 1 bytes
};

void InitialiseUsePassword(HWND window, const Text& entryName) {
  static const TControlText kTexts[] = {
      {kIdcUsePwdYes, kStrYesButton}, {kIdcUsePwdNo, kStrNoButton}, {kIdcUsePwdYesToAll, kStrYesToAllPasswords}};
  SetUpDialog(window, kStrUsePasswordCaption, kTexts);
  SetFormattedText(window, kIdcUsePwdQuestion, kStrKeepPassword, ShownPath(FileNamePart(entryName)));
}

void InitialisePassword(HWND window, const Text& entryName) {
  static const TControlText kTexts[] = {{kIdcOk, kStrOkButton}, {kIdcCancel, kStrCancelButton}};
  SetUpDialog(window, kStrPasswordCaption, kTexts);
  SetFormattedText(window, kIdcPwdPrompt, kStrEnterPassword, ShownPath(StripTrailingNuls(entryName)));
  SetFocus(GetDlgItem(window, kIdcPwdEdit));
}

// The edit control keeps the typed text in memory of its own, which emptying
// it only gives back: as many other characters are written over it first (the
// control reuses its buffer for a text that fits), so that the password does
// not linger in the process's memory.
void WipePasswordEdit(HWND window) {
  HWND edit = GetDlgItem(window, kIdcPwdEdit);
  int length = GetWindowTextLengthA(edit);
  char* filler = length > 0 ? (char*)malloc((size_t)length + 1) : nullptr;
  if (filler) {
    memset(filler, '*', (size_t)length);
    filler[length] = 0;
    SetWindowTextA(edit, filler);
    free(filler);
  }
  SetWindowTextA(edit, "");
}

// The input goes straight into the caller's buffer, cut to its size; the
// edit is wiped so that the typed text does not linger in the window.
void TakePassword(HWND window) {
  char* password = (char*)GetWindowLongPtrA(window, DWLP_USER);
  GetDlgItemTextA(window, kIdcPwdEdit, password, kMaxPasswordLength + 1);
  password[kMaxPasswordLength] = 0;
  WipePasswordEdit(window);
}

}  // namespace

INT_PTR CALLBACK UsePwdDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitialiseUsePassword(window, *(const Text*)lParam);
      return FALSE;
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      if (id != kIdcUsePwdYes && id != kIdcUsePwdNo && id != kIdcUsePwdYesToAll) return FALSE;
      EndDialog(window, id);
      return TRUE;
    }
  }
  return FALSE;
}

INT_PTR CALLBACK PwdDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const PasswordRequest* request = (const PasswordRequest*)lParam;
      SetWindowLongPtrA(window, DWLP_USER, (LONG_PTR)request->password);
      InitialisePassword(window, *request->entryName);
      return FALSE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kIdcOk) {
        TakePassword(window);
        EndDialog(window, kIdcOk);
        return TRUE;
      }
      if (LOWORD(wParam) == kIdcCancel) {
        WipePasswordEdit(window);
        EndDialog(window, kIdcCancel);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

UsePasswordAnswer AskUsePasswordDialog(HWND owner, const Text& entryName) {
  INT_PTR result = RunDialog(kDlgUsePassword, owner, UsePwdDialogProc, (LPARAM)&entryName);
  if (result == kIdcUsePwdYes) return UsePasswordOnce;
  if (result == kIdcUsePwdYesToAll) return UsePasswordForAll;
  return AskForPassword;
}

bool AskPasswordDialog(HWND owner, const Text& entryName, char* password) {
  PasswordRequest request = {&entryName, password};
  INT_PTR result = RunDialog(kDlgPassword, owner, PwdDialogProc, (LPARAM)&request);
  return result == kIdcOk;
}
