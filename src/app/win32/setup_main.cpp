// The stub's program, top to bottom: the switches, its own file and settings,
// the Windows-version gate, the background, the scan, the agreement, the
// destination, the extraction under the progress dialog, the post-install
// steps, the finish, and the exit code that tells the caller how it ended
// (dialogs/install_outcome.h). Each step is a call that returns what the next
// one needs; the windows only show and answer.
#include <windows.h>

#include "app/win32/destination.h"
#include "app/win32/finish_steps.h"
#include "app/win32/installation_steps.h"
#include "archive/crc.h"
#include "background/win32/background_window.h"
#include "common/language.h"
#include "common/resource_ids.h"
#include "dialogs/install_outcome.h"
#include "dialogs/win32/agreement_page.h"
#include "dialogs/win32/dialog_windows.h"
#include "dialogs/win32/main_dialog.h"
#include "platform/win32/ui_text.h"
#include "postinstall/replace_at_restart.h"
#include "postinstall/uninstall_log.h"
#include "startup/command_line.h"
#include "startup/settings.h"
#include "startup/startup_state.h"
#include "startup/win32/dll_safety.h"
#include "startup/win32/message_box.h"
#include "startup/windows_version.h"

namespace {

// The reader of the package's own archive; its VolumePath is the stub's path.
TArchiveReader PackageReader;

// AUTO, and QUIET with its LOG= file, which implies AUTO.
void ReadSwitches() {
  TCommandLine cmd;
  if (!SplitCommandLine(GetCommandLineA(), cmd)) return;
  QuietMode = FindSwitch("QUIET", cmd) ? 1 : 0;
  AutoMode = (QuietMode || FindSwitch("AUTO", cmd)) ? 1 : 0;
  if (QuietMode) SetQuietLog(FindSwitchValue("LOG", cmd));
  FreeCommandLine(cmd);
}

// A virus scanner often holds a freshly downloaded program for a moment: a
// sharing violation is retried for about two seconds before it counts.
FileHandle OpenOwnFile(const char* path) {
  const int kTries = 20;
  const DWORD kPause = 100;
  for (int i = 1;; i++) {
    FileHandle file = FileOpenRead(path);
    if (file || i == kTries || GetLastError() != ERROR_SHARING_VIOLATION) return file;
    Sleep(kPause);
  }
}

// The check value may use the 128-bit registers only where the system keeps
// them across task switches: NT from Windows 2000 on, not 95/98/ME or NT 4.
void PrepareCheckValues() {
  u32 platform = 0, major = 0, minor = 0;
  if (QueryWindowsVersion(platform, major, minor) && platform == kPlatformNt && major >= 5) AllowCrcFolding();
  BuildCrcTable();
}

// The stub's own path into the reader, and the settings from its data block.
// Returns where the main archive's search begins, or -1 when the file cannot
// be opened or its settings fail their check (the user has been told). The
// file stays open in own, sharing reading only, until the run ends: after
// the elevation prompt nobody can change the package, rename it or put
// another file under its name, so every later read by path meets this file.
i32 ReadOwnSettings(TArchiveReader& reader, FileHandle& own) {
  char* path = reader.VolumePath;
  DWORD length = GetModuleFileNameA(nullptr, path, kMaxPath);
  path[length < (DWORD)kMaxPath ? length : kMaxPath - 1] = 0;
  FileHandle file = OpenOwnFile(path);
  if (!file) {
    ShowMessageBox(nullptr, ShownPath(path), LoadDialogText(kStrCouldntOpenFile), MB_OK);
    return -1;
  }
  own = file;
  PrepareCheckValues();
  i32 archiveStart = ReadDataBlock(file);
  // Damaged settings are not trusted with the language either.
  if (!DataBlockCheckFailed) ChooseUiLanguage(Settings.Language);
  // A flipped bit in the settings could change the folder, the commands or
  // the registry keys the installation writes.
  if (DataBlockCheckFailed) {
    Text text = LoadDialogText(kStrArchiveDamaged);
    text += '\n';
    text += ShownPath(path);
    ShowMessageBox(nullptr, text, LoadDialogText(kStrReadError), MB_OK | MB_ICONERROR);
    return -1;
  }
  return archiveStart;
}

void ShowRefusal() {
  Text text = LoadDialogText(kStrWindowsNotAllowed);
  text += AllowedWindowsList();
  ShowMessageBox(nullptr, text, LoadDialogText(kStrError), MB_OK);
}

// Leaving before the installation is a cancellation, unless the scan already
// found the package unreadable: that is the outcome to report.
i32 LeftBeforeInstalling(const ArchiveScan& scan) { return scan.ErrorCode == 0 ? kExitCancelled : kExitFailed; }

ExtractOptions OptionsForRun(i32 archiveStart, const ArchiveScan& scan, const Text& destination) {
  ExtractOptions options = DefaultExtractOptions();
  options.ArchiveStart = archiveStart;
  options.Destination = destination;
  options.TotalSize = scan.TotalSize;
  options.DictExponent = scan.DictExponent;
  // AUTO replaces every file without asking.
  options.OverwritePolicy = AutoMode ? 4 : Settings.OverwritePolicy;
  options.OverwriteMode = AutoMode ? 0 : 2;
  options.Record = ActiveUninstallLog();
  options.KeepOnFailure = Settings.KeepOnFailure != 0;
  return options;
}

// Everything the user sees, over the background window.
i32 Install(HWND background, i32 archiveStart, const ArchiveScan& scan, TDefaultDestination& offered) {
  bool tempRun = !Settings.TempRunCommand.Empty();

  if (!AutoMode && !Settings.AgreementText.Empty()) {
    PageAnswer answer = ShowAgreementPage(background);
    if (answer == PageDeclined) return kExitCancelled;
    if (answer == PageNotShown) return LeftBeforeInstalling(scan);
  }
  TWizardChoice choice = RunWizard(background, offered.Folder, scan.NamesHaveFolders, AutoMode || tempRun);
  if (!choice.Install) return LeftBeforeInstalling(scan);
  const Text& destination = choice.Destination;

  StartUninstallLog(destination);
  Text madeFolder = PrepareDestinationFolder(destination);
  TExtractionOutcome extraction = ExtractUnderProgress(
      background, PackageReader, OptionsForRun(archiveStart, scan, destination), choice.KeepFolders);
  // The rollback removed what the extraction made below the folder made here.
  if (extraction.Result.RolledBack && !madeFolder.Empty()) RemoveEmptyFolder(madeFolder.c_str());
  if (extraction.Cancelled) return kExitCancelled;
  // A damaged or unreadable archive fails no single file but is no installation
  // either: what came before the damage stays, nothing is run or registered.
  if (extraction.Result.FailedFiles > 0 || extraction.Result.ErrorCode != 0) return kExitFailed;

  bool stepsWritten = RunPostInstallSteps(background, destination, scan.TotalSize);
  RunPostInstallCommand(background, destination);
  FinishInstallation(background, destination, offered.TempRun);
  if (!stepsWritten) return kExitFailed;
  return RestartNeeded ? kExitRestartNeeded : kExitInstalled;
}

// The temporary-folder mode runs its command only from a folder of its own
// making: without one it stops (there is no folder to fall back on).
i32 RunSetup(HWND background, i32 archiveStart) {
  ArchiveScan scan = ScanArchive(PackageReader, archiveStart);
  TDefaultDestination offered = DefaultDestination();
  if (offered.TempRunResult != PrivateFolderMade) {
    ShowMessageBox(background, LoadDialogText(kStrNoPrivateFolder), LoadDialogText(kStrError),
                   MB_OK | MB_ICONSTOP);
    return kExitFailed;
  }
  i32 exitCode = Install(background, archiveStart, scan, offered);
  // However the run ended, the temporary-run folder does not outlive it.
  if (!offered.TempRun.Path.Empty()) RemovePrivateFolder(offered.TempRun);
  return exitCode;
}

i32 RunWithSettings(i32 archiveStart) {
  if (!OsFlagsAllowRun(Settings.OsFlags, WindowsBit())) {
    ShowRefusal();
    return kExitRefused;
  }
  HWND background = ShowBackground(PackageReader.VolumePath);
  // A run that never reaches its end installed nothing.
  if (!background) return kExitFailed;
  i32 exitCode = RunSetup(background, archiveStart);
  CloseBackground(background);
  return exitCode;
}

i32 Run() {
  FileHandle own = nullptr;
  i32 archiveStart = ReadOwnSettings(PackageReader, own);
  i32 exitCode = archiveStart < 0 ? kExitFailed : RunWithSettings(archiveStart);
  if (own) FileClose(own);
  return exitCode;
}

}  // namespace

// Before this runs, the units have set themselves up in their static
// initialisers: the environment snapshot, the empty FolderMap, DialogIcon.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  RestrictDllSearchToSystem();
  PreloadSystemDlls();
  ReadSwitches();
  // The user's language until the package's settings say otherwise.
  ChooseUiLanguage(kLanguageAuto);
  return QuietRunExitCode(Run());
}
