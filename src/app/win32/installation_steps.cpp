/*
 * Implements the installation steps on globals the steps share: StartUninstallLog sets
 * UninstallLogEnabled and UninstallLog. RunPostInstallSteps later merges that log and releases it.
 * ExtractUnderProgress wraps the engine in a ProgressHost, and InfoWindow carries the please-wait
 * window's status while the post-install host writes.
 */
#include "app/win32/installation_steps.h"

#include "app/win32/post_install_host_win32.h"
#include "app/win32/progress_host.h"
#include "common/language.h"
#include "common/message_format.h"
#include "common/path_text.h"
#include "common/resource_ids.h"
#include "dialogs/win32/dialog_windows.h"
#include "dialogs/win32/progress_dialog.h"
#include "platform/file_helpers.h"
#include "postinstall/log_carry_over.h"
#include "postinstall/program_group.h"
#include "postinstall/registry_entries.h"
#include "postinstall/uninstall_log.h"
#include "postinstall/uninstall_registration.h"
#include "postinstall/win32/run_programs.h"
#include "startup/macros.h"
#include "startup/settings.h"
#include "startup/startup_state.h"
#include "startup/win32/message_box.h"
#include "startup/win32/window_helpers.h"

namespace {

const DWORD kPostInstallPause = 1000;

Text ShortDateToday() {
  char date[128];
  // Returns an empty text when the date cannot be formatted, so the log's Date entry is then
  // empty.
  if (!GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, sizeof date)) return Text();
  return Text(date);
}

void WaitProcessingMessages(DWORD milliseconds) {
  DWORD start = GetTickCount();
  // Comparing the signed difference keeps the wait right across GetTickCount's wrap; with 1000 ms
  // it loops about a hundred times, pumping messages every 10 ms.
  while ((i32)(GetTickCount() - start) < (i32)milliseconds) {
    ProcessPendingMessages();
    Sleep(10);
  }
}

}  // namespace

void StartUninstallLog(const Text& destination) {
  // An empty UninstallCommand means no log at all; 1 and 0 are the only values set here.
  UninstallLogEnabled = Settings.UninstallCommand.Empty() ? 0 : 1;
  if (!UninstallLogEnabled) return;
  // The destination folder is made by the extraction, which can undo it; an
  // earlier log stays until the new one replaces it, so that a failed
  // installation leaves the earlier record as it was.
  Text fileName = AddBackslash(destination) + "!sfxunst.ini";
  CreateUninstallLog(fileName);
  // CreateUninstallLog reports failure only through a null UninstallLog; the flag is cleared so
  // later steps skip the log.
  if (!UninstallLog) {
    UninstallLogEnabled = 0;
    return;
  }
  UninstallLog->WriteString("Installation", "Date", ShortDateToday());
  UninstallLog->WriteString("Installation", "Name", Settings.ProductName);
  if (!Settings.ProductId.Empty()) UninstallLog->WriteString("Installation", "Id", Settings.ProductId);
  // The uninstaller speaks the package's language and reads the name in its code page.
  const char* language = LanguageName(Settings.Language);
  // A language with no name is recorded as "auto".
  UninstallLog->WriteString("Installation", "Language", language ? language : "auto");
  // A zero code page writes no CodePage entry.
  if (Settings.CodePage) UninstallLog->WriteString("Installation", "CodePage", FormatNumber("%d", Settings.CodePage));
}

TExtractionOutcome ExtractUnderProgress(HWND owner, TArchiveReader& reader, const ExtractOptions& options,
                                        bool keepFolders) {
  HWND progress = OpenProgressDialog(owner);
  ProgressHost host(progress, keepFolders);
  // Copied before the run so the package path can be put back however the extraction left
  // VolumePath.
  Text package(reader.VolumePath);
  TExtractionOutcome outcome;
  outcome.Result = ExtractArchive(host, reader, options);
  SetVolumePath(reader, package.c_str(), package.Length());
  CloseProgressDialog(progress);
  // A password question cancelled ends the progress dialog with 2.
  outcome.Cancelled = host.EndResult() == 2 || outcome.Result.Cancelled || outcome.Result.VolumeCancelled;
  return outcome;
}

bool RunPostInstallSteps(HWND owner, const Text& destination, u64 totalSize) {
  // What could not be written, a line each; every step runs regardless.
  Text failed;
  // The please-wait window may fail to open, and the steps still run without it.
  InfoWindow = OpenDialog(kDlgPleaseWait, owner, InfoWindowProc, 0);
  if (InfoWindow) ShowWindow(InfoWindow, SW_SHOWNORMAL);
  ShowInfoStatus(kStrPleaseWait, kNoArgument);
  // The pause lets the window paint before the host's blocking calls.
  WaitProcessingMessages(kPostInstallPause);

  {
    // Scoped so the host's destructor closes its registry key and undoes COM before the log is
    // merged and written.
    Win32PostInstallHost host(owner);
    if (!CreateProgramGroup(host, Settings.GroupName, destination, !AutoMode))
      failed += "\nthe program group or a shortcut";
    if (!RegisterUninstall(host, Settings, destination, totalSize)) failed += "\nthe installed-programs entry";
    if (!Settings.RegistryEntries.Empty()) {
      ShowInfoStatus(kStrCreatingGroup, ShownPackageText(Settings.GroupName));
      if (!ApplyRegistryEntries(host, Settings.RegistryEntries, destination)) failed += "\na registry entry";
      ShowInfoStatus(kStrDone, kNoArgument);
    }
  }
  // The earlier log on disk is merged into the new one, and obsolete entries are passed on unless
  // KeepObsolete is set.
  if (UninstallLogEnabled && UninstallLog) MergeEarlierLogOnDisk(*UninstallLog, destination, !Settings.KeepObsolete);
  if (UninstallLogEnabled && !ReleaseUninstallLog()) failed += "\nthe uninstall log";

  if (InfoWindow) DestroyWindow(InfoWindow);
  // Cleared so the global never names a destroyed window.
  InfoWindow = nullptr;
  // For example, a failed group and a failed log give two lines under the heading, "the program
  // group or a shortcut" and "the uninstall log".
  if (failed.Empty()) return true;
  Text text = "The files are installed, but this could not be written:";
  text += failed;
  ShowMessageBox(owner, text, LoadDialogText(kStrError), MB_OK | MB_ICONERROR);
  return false;
}

void RunPostInstallCommand(HWND owner, const Text& destination) {
  Text command = ExpandMacros(Settings.PostInstallCommand, destination);
  // A command that expands to nothing runs nothing; WaitForPostInstall decides whether the run
  // waits.
  if (!command.Empty()) RunCommand(owner, command, destination, Settings.WaitForPostInstall);
}
