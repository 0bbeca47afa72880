#include "dialogs/win32/main_dialog.h"

#include <commctrl.h>
#include <shellapi.h>
#include <string.h>

#include "archive/error_code.h"
#include "background/win32/background_window.h"
#include "common/path_text.h"
#include "dialogs/dialog_state.h"
#include "dialogs/install_outcome.h"
#include "dialogs/resource_ids.h"
#include "dialogs/win32/agreement_page.h"
#include "dialogs/win32/dialog_windows.h"
#include "dialogs/win32/folder_browser.h"
#include "dialogs/win32/installation_run.h"
#include "dialogs/win32/main_dialog_paint.h"
#include "extract/extraction.h"
#include "extract/win32/win32_extract_host.h"
#include "postinstall/win32/run_programs.h"
#include "startup/settings.h"
#include "startup/startup_state.h"
#include "startup/win32/window_helpers.h"

namespace {

// Set by the first Next command: a second one (posted twice, or clicked while
// the run processes messages) must not start another installation.
bool InstallationStarted;

void ShowDestDir(HWND window) {
  SetDlgItemTextA(window, kIdcFolderEdit, DestDir);
  SendDlgItemMessageA(window, kIdcFolderEdit, EM_SETSEL, 0, 32767);
}

// "%NAME%" (the last character dropped whatever it is) stands for the value
// of an environment variable; an undefined one gives an empty folder.
void ExpandEnvironmentFolder() {
  if (DestDir[0] != '%') return;
  DestDir[strlen(DestDir) - 1] = 0;  // the name: between the "%" and the last character
  char value[1024];
  DWORD n = GetEnvironmentVariableA(DestDir + 1, value, sizeof value);
  if (n == 0 || n >= sizeof value) value[0] = 0;
  SetDestDir(value);
}

void SetTexts(HWND window) {
  static const TControlText kTexts[] = {{kIdcBack, kStrBackButton},
                                        {kIdcOk, kStrNextButton},
                                        {kIdcCancel, kStrCancelButton},
                                        {kIdcAbout, kStrAboutButton},
                                        {kIdcBrowse, kStrBrowseButton}};
  SetUpDialog(window, kStrWizardCaption, kTexts);
}

void SetUpFileList(HWND window) {
  HWND list = GetDlgItem(window, kIdcFileList);
  Text title = LoadDialogText(kStrFileListColumn);
  LVCOLUMNA column = {};
  column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
  column.fmt = LVCFMT_LEFT;
  column.cx = 500;
  column.pszText = title.Data() ? title.Data() : (char*)"";
  SendMessageA(list, LVM_INSERTCOLUMNA, 0, (LPARAM)&column);
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
}

// Leaving before the installation is a cancellation, unless the archive scan
// already found the package unreadable: that is the outcome to report.
void NoteCancelled() {
  if (ErrorCode == 0) InstallExitCode = kExitCancelled;
}

void PostNext(HWND window) { PostMessageA(window, WM_COMMAND, kIdcOk, 0); }

void Initialise(HWND window) {
  if (WizardBitmap) SendDlgItemMessageA(window, kIdcWizardPicture, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)WizardBitmap);
  SetTexts(window);
  OverwriteMode = 2;
  SetFocus(GetDlgItem(window, kIdcFolderEdit));

  RemoveChar(Settings.DefaultDir, '"');
  bool tempRun = !Settings.TempRunCommand.Empty();
  if (tempRun) {
    Settings.DefaultDir = UniqueTempName();
    TempRunFolder = Settings.DefaultDir;
  }
  SetDestDir(Settings.DefaultDir.c_str());
  ExpandEnvironmentFolder();
  FillEmptyDestDir();
  ShowDestDir(window);

  EnableWindow(GetDlgItem(window, kIdcBack), FALSE);
  CheckDlgButton(window, kIdcKeepFolders, BST_CHECKED);
  SetUpFileList(window);
  MainDialog = window;

  SetFocus(GetDlgItem(window, kIdcFolderEdit));
  Win32ExtractHost scanHost(window, nullptr);
  ScanArchive(scanHost);

  if (AutoMode) {
    OverwriteMode = 0;
    Settings.OverwritePolicy = 4;
    ReplaceFileFlag = 1;
    ProcessPendingMessages();
    PostNext(window);
    return;
  }
  if (!Settings.AgreementText.Empty()) {
    ShowAgreementPage(window);
    if (AbortInstall) {
      NoteCancelled();
      EndDialog(window, 2);
      return;
    }
  }
  if (tempRun) PostNext(window);
}

void Cancel(HWND window) {
  AbortInstall = 1;
  ReadDestDir(window);
  NoteCancelled();
  EndDialog(window, 2);
}

void Browse(HWND window) {
  Text folder;
  if (!BrowseForFolder(window, DestDir, folder)) return;
  SetDestDir(folder.c_str());
  ShowDestDir(window);
}

void About(HWND window) {
  // Each text is held in a buffer of 100 characters.
  char application[101], credit[101];
  lstrcpynA(application, LoadDialogText(kStrAboutApp).c_str(), sizeof application);
  lstrcpynA(credit, LoadDialogText(kStrAboutCredit).c_str(), sizeof credit);
  HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kIconSetup));
  ShellAboutA(window, application, credit, icon);
}

}  // namespace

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
          if (!InstallationStarted) {
            InstallationStarted = true;
            RunInstallation(window);
          }
          return TRUE;
        case kIdcCancel:
          if (!InstallationStarted) Cancel(window);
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

void RunMainDialog(HWND owner) {
  RunDialog(kDlgMain, owner, MainDialogProc, 0);
}
