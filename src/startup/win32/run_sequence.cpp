// The stub's entry point: the AUTO switch, its own file, the data block, the
// Windows-version gate, then the background window, which runs everything else.
#include <windows.h>
#include <stdlib.h>

#include "archive/archive_file.h"
#include "archive/crc.h"
#include "background/win32/background_window.h"
#include "dialogs/install_outcome.h"
#include "dialogs/resource_ids.h"
#include "dialogs/win32/dialog_windows.h"
#include "startup/command_line.h"
#include "startup/settings.h"
#include "startup/startup_state.h"
#include "startup/win32/dll_safety.h"
#include "startup/win32/message_box.h"
#include "startup/windows_version.h"

namespace {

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

void ShowRefusal() {
  Text text = LoadDialogText(kStrWindowsNotAllowed);
  text += AllowedWindowsList();
  ShowMessageBox(nullptr, text.c_str(), LoadDialogText(kStrError).c_str(), MB_OK);
}

void ReadSettingsAndRun() {
  ArchiveStart = ReadDataBlock();
  FileClose(ArchiveHandle);
  ArchiveHandle = nullptr;

  if (OsFlagsAllowRun(Settings.OsFlags, WindowsBit())) {
    ExtractAll = 1;
    DialogBoxParamA(GetModuleHandleA(nullptr), kDlgBackground, nullptr, BackDlgProc, 0);
  } else {
    ShowRefusal();
    InstallExitCode = kExitRefused;
  }
}

}  // namespace

// Before this runs, the units have set themselves up in their static
// initialisers: the environment snapshot, the empty FolderMap, DialogIcon.
// The exit code tells the caller how the run ended (dialogs/install_outcome.h).
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  RestrictDllSearchToSystem();
  PreloadSystemDlls();
  ReadSwitches();

  // The full path of the running program, whatever the command line calls it.
  DWORD length = GetModuleFileNameA(nullptr, VolumePath, kMaxPath);
  VolumePath[length < (DWORD)kMaxPath ? length : kMaxPath - 1] = 0;

  ArchiveHandle = OpenOwnFile(VolumePath);
  if (!ArchiveHandle) {
    ShowMessageBox(nullptr, VolumePath, LoadDialogText(kStrCouldntOpenFile).c_str(), MB_OK);
    return QuietRunExitCode(kExitFailed);
  }

  // The check value may use the 128-bit registers only where the system keeps
  // them across task switches: NT from Windows 2000 on, not 95/98/ME or NT 4.
  u32 platform = 0, major = 0, minor = 0;
  if (QueryWindowsVersion(platform, major, minor) && platform == kPlatformNt && major >= 5) AllowCrcFolding();
  BuildCrcTable();
  ReadSettingsAndRun();
  if (ArchiveHandle) FileClose(ArchiveHandle);
  return QuietRunExitCode(InstallExitCode);
}
