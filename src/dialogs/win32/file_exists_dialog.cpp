/*
 * Runs the file-exists question as a modal dialog. AskFileExistsDialog passes the question's
 * address as the init parameter, and WM_INITDIALOG reads it back to fill in the texts and icons.
 * Any command whose id lies between kIdcExistsYes and kIdcExistsOlderOnly ends the dialog with
 * that id as its result. The result is then cast straight to FileExistsAnswer, so the enum's
 * values must equal those control ids. One shell icon is shared by both statics and is destroyed
 * once, on WM_DESTROY.
 */
#include "dialogs/win32/file_exists_dialog.h"

#include <shellapi.h>

#include "common/resource_ids.h"
#include "dialogs/win32/dialog_windows.h"
#include "dialogs/win32/question_texts.h"
#include "platform/win32/ui_text.h"

namespace {

void SetTexts(HWND window, const FileExistsQuestion& question) {
  static const TControlText kTexts[] = {{kIdcExistsYes, kStrYesButton},
                                        {kIdcExistsNo, kStrNoButton},
                                        {kIdcExistsYesToAll, kStrYesToAllButton},
                                        {kIdcExistsNoToAll, kStrNoToAllButton},
                                        {kIdcExistsOlderOnly, kStrOlderOnlyButton},
                                        {kIdcExistsReplaceText, kStrReplaceExisting},
                                        {kIdcExistsWithText, kStrReplaceWithThis}};
  SetUpDialog(window, kStrReplaceCaption, kTexts);
  SetUiItemText(window, kIdcExistsOldInfo, question.existingInfo);
  SetUiItemText(window, kIdcExistsNewInfo, question.newInfo);
  // The question names only the file-name part of the path, converted for display.
  SetFormattedText(window, kIdcExistsQuestion, kStrFileAlreadyExists, ShownPath(FileNamePart(question.path)));
}

// Both icon statics show the existing file's large shell icon.
void SetIcons(HWND window, const FileExistsQuestion& question) {
  SHFILEINFOA info = {};
  // When there is no icon, both statics keep what the template gives them.
  if (!SHGetFileInfoA(question.path.c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_LARGEICON) || !info.hIcon)
    return;
  SendDlgItemMessageA(window, kIdcExistsOldIcon, STM_SETICON, (WPARAM)info.hIcon, 0);
  SendDlgItemMessageA(window, kIdcExistsNewIcon, STM_SETICON, (WPARAM)info.hIcon, 0);
}

// The shell's icon belongs to us: released with the dialog, not one per question.
void ReleaseIcon(HWND window) {
  // Reading the handle back from one static is enough, since both statics were given the same
  // handle.
  HICON icon = (HICON)SendDlgItemMessageA(window, kIdcExistsOldIcon, STM_GETICON, 0, 0);
  if (icon) DestroyIcon(icon);
}

}  // namespace

INT_PTR CALLBACK FileExistDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // The question lives on AskFileExistsDialog's stack frame, which stays alive for the whole
      // modal run.
      const FileExistsQuestion& question = *(const FileExistsQuestion*)lParam;
      SetTexts(window, question);
      SetIcons(window, question);
      return FALSE;
    }
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      // Commands outside the answer range are left to the dialog manager.
      if (id < kIdcExistsYes || id > kIdcExistsOlderOnly) return FALSE;
      EndDialog(window, id);
      return TRUE;
    }
    case WM_DESTROY:
      ReleaseIcon(window);
      return FALSE;
  }
  return FALSE;
}

FileExistsAnswer AskFileExistsDialog(HWND owner, const FileExistsQuestion& question) {
  INT_PTR result = RunDialog(kDlgFileExists, owner, FileExistDialogProc, (LPARAM)&question);
  if (result < kIdcExistsYes || result > kIdcExistsOlderOnly) return KeepThisFile;  // no dialog: keep the file
  return (FileExistsAnswer)result;
}
