/*
 * Runs the next-volume question as a modal dialog. AskNextVolumeDialog passes the expected path as
 * the init parameter and points the file-wide Answer at the caller's text while the dialog runs.
 * OK copies the edit into that text; Cancel leaves it untouched. Browse starts the folder browser
 * from whatever has been typed.
 */
#include "dialogs/win32/next_volume_dialog.h"

#include "common/path_text.h"
#include "common/resource_ids.h"
#include "dialogs/win32/dialog_windows.h"
#include "dialogs/win32/folder_browser.h"
#include "platform/file_helpers.h"

namespace {

// Texts are read from the edit with at most this many characters, so a longer typed path is cut.
const int kMaxAnswer = 254;

// Where the confirmed text goes while the dialog runs.
Text* Answer;

void SelectPath(HWND window) {
  SendDlgItemMessageA(window, kIdcVolumePath, EM_SETSEL, 0, 32767);
  SetFocus(GetDlgItem(window, kIdcVolumePath));
}

void Initialise(HWND window, const char* expectedPath) {
  static const TControlText kTexts[] = {{kIdcVolumeText, kStrNextDiskPrompt},
                                        {kIdcVolumeFolderLabel, kStrNextDiskFolder},
                                        {kIdcVolumeBrowse, kStrBrowseButton},
                                        {IDOK, kStrOkButton},
                                        {IDCANCEL, kStrCancelButton}};
  SetUpDialog(window, kStrNextDiskCaption, kTexts);
  SetDlgItemTextA(window, kIdcVolumePath, expectedPath);
  SelectPath(window);
}

// The browser opens in the typed folder, or in the folder of a typed file
// name (which need not exist yet).
void Browse(HWND window) {
  Text typed = ControlText(window, kIdcVolumePath, kMaxAnswer);
  Text folder;
  // FolderExists picks the start: an existing folder such as "C:\disks" opens as it is, while
  // "C:\disks\data.002" opens at the text cut to its folder part. A cancelled browser leaves the
  // edit unchanged.
  if (!BrowseForFolder(window, FolderExists(typed) ? typed : typed.Left(FolderPartLength(typed)), folder)) return;
  SetDlgItemTextA(window, kIdcVolumePath, folder.c_str());
  SelectPath(window);
}

}  // namespace

INT_PTR CALLBACK AskVolDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Initialise(window, (const char*)lParam);
      return FALSE;  // the focus is already on the edit
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          // Answer is null outside AskNextVolumeDialog, and then no text is kept.
          if (Answer) *Answer = ControlText(window, kIdcVolumePath, kMaxAnswer);
          EndDialog(window, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(window, IDCANCEL);
          return TRUE;
        case kIdcVolumeBrowse:
          Browse(window);
          return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

bool AskNextVolumeDialog(HWND owner, const Text& expectedPath, Text& answer) {
  Answer = &answer;
  // The path's buffer stays valid for the whole modal run, because expectedPath outlives
  // RunDialog.
  INT_PTR result = RunDialog(kDlgNextVolume, owner, AskVolDialogProc, (LPARAM)expectedPath.c_str());
  Answer = nullptr;
  return result == IDOK;
}
