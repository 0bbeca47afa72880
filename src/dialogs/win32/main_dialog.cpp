/*
 * Runs the wizard's main page as a modal dialog and hands back what the user chose. RunWizard
 * points the file-wide Run at a TWizardRun on its own stack for as long as the dialog runs, so
 * every handler reads and writes that one record. The dialog procedure sends WM_INITDIALOG,
 * WM_PAINT and the button commands to the helpers here. Next stores the destination and the check
 * box in Run->Choice and ends the dialog, while Cancel ends it only until such a choice is made.
 */
#include "dialogs/win32/main_dialog.h"

#include <shellapi.h>

#include "background/win32/background_window.h"
#include "common/resource_ids.h"
#include "dialogs/win32/dialog_windows.h"
#include "dialogs/win32/folder_browser.h"
#include "dialogs/win32/main_dialog_paint.h"
#include "extract/extraction.h"
#include "platform/win32/ui_text.h"
#include "startup/win32/window_helpers.h"

namespace {

// The state of one wizard run, alive only during RunWizard's dialog; Folder points at the caller's
// text, which must outlive the dialog.
struct TWizardRun {
  const Text* Folder;
  bool NamesHaveFolders;
  bool GoOnAtOnce;
  // Where the folder browser opens: the folder offered first, then the one
  // last chosen in the browser (not what was typed since).
  Text BrowseFolder;
  TWizardChoice Choice;
};

// Null outside RunWizard; the handlers dereference it without a check, so the dialog procedure may
// only run under RunWizard.
TWizardRun* Run;

// One less than kMaxDestination, leaving room for a terminator; every folder shown or read is cut
// to this many characters.
const int kFolderLength = kMaxDestination - 1;

void ShowFolder(HWND window, const Text& folder) {
  SetDlgItemTextA(window, kIdcFolderEdit, folder.Left(kFolderLength).c_str());
  // Selects the whole text (32767 reaches past any text this edit holds), so typing replaces the
  // offered folder.
  SendDlgItemMessageA(window, kIdcFolderEdit, EM_SETSEL, 0, 32767);
}

// The destination as the edit box holds it; an empty one becomes the current
// folder, and the box shows it.
Text ReadFolder(HWND window) {
  Text folder = ControlText(window, kIdcFolderEdit, kFolderLength);
  if (!folder.Empty()) return folder;
  folder = CurrentFolder();
  ShowFolder(window, folder);
  return folder;
}

void SetTexts(HWND window) {
  static const TControlText kTexts[] = {{kIdcBack, kStrBackButton},
                                        {kIdcOk, kStrNextButton},
                                        {kIdcCancel, kStrCancelButton},
                                        {kIdcAbout, kStrAboutButton},
                                        {kIdcBrowse, kStrBrowseButton}};
  SetUpDialog(window, kStrWizardCaption, kTexts);
}

void Initialise(HWND window) {
  if (WizardBitmap) SendDlgItemMessageA(window, kIdcWizardPicture, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)WizardBitmap);
  SetTexts(window);
  ShowFolder(window, *Run->Folder);
  EnableWindow(GetDlgItem(window, kIdcBack), FALSE);
  CheckDlgButton(window, kIdcKeepFolders, BST_CHECKED);
  if (!Run->NamesHaveFolders) {
    CheckDlgButton(window, kIdcKeepFolders, BST_UNCHECKED);
    EnableWindow(GetDlgItem(window, kIdcKeepFolders), FALSE);
  }
  SetFocus(GetDlgItem(window, kIdcFolderEdit));
  // Pending messages are handled first so the page is drawn, and Next is posted rather than called
  // so it runs from the dialog's own message loop once initialisation has returned.
  if (Run->GoOnAtOnce) {
    ProcessPendingMessages();
    PostMessageA(window, WM_COMMAND, kIdcOk, 0);
  }
}

// A second Next (posted twice, or clicked while the dialog ends) finds the
// choice made and does nothing.
void Next(HWND window) {
  TWizardChoice& choice = Run->Choice;
  if (choice.Install) return;
  choice.Install = true;
  choice.Destination = ReadFolder(window);
  choice.KeepFolders = IsDlgButtonChecked(window, kIdcKeepFolders) == BST_CHECKED;
  EndDialog(window, IDOK);
}

void Browse(HWND window) {
  Text folder;
  // A cancelled browser leaves both the edit and BrowseFolder as they were.
  if (!BrowseForFolder(window, Run->BrowseFolder, folder)) return;
  Run->BrowseFolder = folder.Left(kFolderLength);
  ShowFolder(window, folder);
}

void About(HWND window) {
  // Each text is held in a buffer of 100 characters.
  WCHAR application[101], credit[101];
  // lstrcpynW copies at most 100 characters plus the terminator, so a longer text is cut.
  lstrcpynW(application, WideText(LoadDialogText(kStrAboutApp)).c_str(), 101);
  lstrcpynW(credit, WideText(LoadDialogText(kStrAboutCredit)).c_str(), 101);
  HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kIconSetup));
  ShellAboutW(window, application, credit, icon);
}

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      Initialise(window);
      return FALSE;
    case WM_PAINT:
      PaintMainDialog(window);
      return FALSE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kIdcOk:
          Next(window);
          return TRUE;
        case kIdcCancel:
          // Once Next has recorded a choice, Cancel no longer overrides it.
          if (!Run->Choice.Install) EndDialog(window, IDCANCEL);
          return TRUE;
        case kIdcBrowse:
          Browse(window);
          return TRUE;
        case kIdcAbout:
          About(window);
          return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

}  // namespace

TWizardChoice RunWizard(HWND owner, const Text& folder, bool namesHaveFolders, bool goOnAtOnce) {
  // The choice starts as not installing, with an empty destination and folders kept; BrowseFolder
  // starts at the offered folder cut to kFolderLength.
  TWizardRun run = {&folder, namesHaveFolders, goOnAtOnce, folder.Left(kFolderLength), {false, Text(), true}};
  Run = &run;
  RunDialog(kDlgMain, owner, MainDialogProc, 0);
  Run = nullptr;
  return run.Choice;
}
