/*
 * Drives the installation once the wizard's pages are done. It settles the destination, opens the
 * uninstall log, hides the wizard and runs the progress dialog. The wizard then ends as cancelled
 * (result 2) or failed (result 1); otherwise success is recorded, the post-install steps and
 * command run, and FinishInstallation takes over. InstallExitCode is set on every path that ends
 * the wizard here. The please-wait window is created and cleared inside RunPostInstallSteps.
 */
#include "dialogs/win32/installation_run.h"

#include "archive/error_code.h"
#include "common/path_text.h"
#include "dialogs/dialog_state.h"
#include "dialogs/install_outcome.h"
#include "dialogs/resource_ids.h"
#include "dialogs/win32/dialog_windows.h"
#include "dialogs/win32/progress_dialog.h"
#include "extract/progress.h"
#include "platform/file_helpers.h"
#include "postinstall/program_group.h"
#include "postinstall/registry_entries.h"
#include "postinstall/run_after.h"
#include "postinstall/uninstall_log.h"
#include "postinstall/uninstall_registration.h"
#include "postinstall/win32/post_install_host_win32.h"
#include "postinstall/win32/run_programs.h"
#include "startup/macros.h"
#include "startup/settings.h"
#include "startup/startup_state.h"
#include "startup/win32/window_helpers.h"

// Read by RunTempCommand, which removes the temporary folder only when this equals DestDir.
Text TempRunFolder;

namespace {

const DWORD kPostInstallPause = 1000;

void ReadDestinationFolder(HWND wizard) {
  ReadDestDir(wizard);
  // An empty folder is filled in by FillEmptyDestDir, and the edit box is updated to show the
  // folder used.
  if (DestDir[0] != 0) return;
  FillEmptyDestDir();
  SetDlgItemTextA(wizard, kIdcFolderEdit, DestDir);
}

Text ShortDateToday() {
  char date[128];
  // If formatting fails, the log's date is left empty.
  if (!GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, sizeof date)) return Text();
  return Text(date);
}

// A log that cannot be started turns itself off; the installation goes on.
void StartUninstallLog() {
  // The log is kept only when an uninstall command is set.
  UninstallLogEnabled = Settings.UninstallCommand.Empty() ? 0 : 1;
  if (!UninstallLogEnabled) return;
  Text destination(DestDir);
  ForceFolder(destination, UninstallLogEnabled ? UninstallLog : nullptr);
  Text fileName = AddBackslash(destination) + "!sfxunst.ini";
  // A leftover log that cannot be deleted turns logging off for this run.
  if (PathExists(fileName.c_str()) && !DeleteFileA(fileName.c_str())) {
    UninstallLogEnabled = 0;
    return;
  }
  CreateUninstallLog(fileName);
  if (!UninstallLog) {
    UninstallLogEnabled = 0;
    return;
  }
  UninstallLog->WriteString("Installation", "Date", ShortDateToday());
  UninstallLog->WriteString("Installation", "Name", Settings.ProductName);
}

// EndWizardRequested: the next-volume question was cancelled during the run.
bool ExtractionCancelled(INT_PTR progressResult) {
  // A progress result of 2 counts as a cancel.
  return progressResult == 2 || AbortInstall || EndWizardRequested;
}

void WaitProcessingMessages(DWORD milliseconds) {
  DWORD start = GetTickCount();
  // Subtracting the tick counts before comparing keeps the wait correct when GetTickCount wraps.
  while ((i32)(GetTickCount() - start) < (i32)milliseconds) {
    ProcessPendingMessages();
    // Messages are pumped every 10 ms so the please-wait window can paint during the pause.
    Sleep(10);
  }
}

void RunPostInstallSteps(HWND wizard) {
  // The window is made directly from this module's resources. If creation fails, the steps still
  // run with no status shown.
  InfoWindow = CreateDialogParamA(GetModuleHandleA(nullptr), kDlgPleaseWait, wizard, InfoWindowProc, 0);
  if (InfoWindow) ShowWindow(InfoWindow, SW_SHOWNORMAL);
  ShowInfoStatus(kStrPleaseWait, kNoArgument);
  WaitProcessingMessages(kPostInstallPause);

  {
    // The block ends the host's life before the log is released.
    Win32PostInstallHost host(wizard);
    Text destination(DestDir);
    CreateProgramGroup(host, Settings.GroupName, destination, !AutoMode);
    RegisterUninstall(host, Settings, destination, TotalSize);
    if (!Settings.RegistryEntries.Empty()) {
      ShowInfoStatus(kStrCreatingGroup, Settings.GroupName);
      ApplyRegistryEntries(host, Settings.RegistryEntries);  // skips what fails, never fails as a whole
      ShowInfoStatus(kStrDone, kNoArgument);
    }
  }
  if (UninstallLogEnabled) ReleaseUninstallLog();

  if (InfoWindow) DestroyWindow(InfoWindow);
  // Cleared so that later ShowInfoStatus calls do nothing.
  InfoWindow = nullptr;
}

void RunPostInstallCommand(HWND wizard) {
  Settings.PostInstallCommand = ExpandMacros(Settings.PostInstallCommand);
  if (!Settings.PostInstallCommand.Empty())
    RunCommand(wizard, Settings.PostInstallCommand, DestDir, Settings.WaitForPostInstall);
}

}  // namespace

void RunInstallation(HWND wizard) {
  ReadDestinationFolder(wizard);
  StartUninstallLog();
  ShowWindow(wizard, SW_HIDE);

  INT_PTR progressResult = RunProgressDialog(wizard);
  // Cancellation is checked first, so a cancelled run exits as cancelled even if files failed.
  if (ExtractionCancelled(progressResult)) {
    InstallExitCode = kExitCancelled;
    EndDialog(wizard, 2);
    return;
  }
  // A damaged or unreadable archive fails no single file but is no installation
  // either: what came before the damage stays, nothing is run or registered.
  if (FailedFiles > 0 || ErrorCode != 0) {
    InstallExitCode = kExitFailed;
    EndDialog(wizard, 1);
    return;
  }
  // Success is recorded before any post-install step runs.
  InstallExitCode = kExitInstalled;

  RunPostInstallSteps(wizard);
  // The post-install command runs before the finish message and LaunchProgram.
  RunPostInstallCommand(wizard);
  FinishInstallation(wizard);
}
