// The stub's entry point: the AUTO switch, its own file, the data block, the
// Windows-version gate, then the background window, which runs everything else.
#include <windows.h>
#include <stdlib.h>

#include "archive/archive_file.h"
#include "archive/crc.h"
#include "background/win32/background_window.h"
#include "dialogs/install_outcome.h"
#include "dialogs/resource_ids.h"
#include "startup/command_line.h"
#include "startup/settings.h"
#include "startup/startup_state.h"
#include "startup/windows_version.h"

namespace {


Text LoadResText(UINT id) {
  char buffer[1024];
  int length = LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof buffer);
  return Text(buffer, length > 0 ? length : 0);
}

bool CommandLineHasAuto() {
  TCommandLine cmd;
  if (!SplitCommandLine(GetCommandLineA(), cmd)) return false;
  bool found = FindSwitch("AUTO", cmd);
  FreeCommandLine(cmd);
  return found;
}

void ShowRefusal() {
  Text text = LoadResText(kStrWindowsNotAllowed) + AllowedWindowsList();
  MessageBoxA(nullptr, text.c_str(), LoadResText(kStrError).c_str(), MB_OK);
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
  AutoMode = CommandLineHasAuto() ? 1 : 0;

  // The full path of the running program, whatever the command line calls it.
  DWORD length = GetModuleFileNameA(nullptr, VolumePath, kMaxPath);
  VolumePath[length < (DWORD)kMaxPath ? length : kMaxPath - 1] = 0;

  ArchiveHandle = FileOpenRead(VolumePath);
  if (!ArchiveHandle) {
    MessageBoxA(nullptr, VolumePath, LoadResText(kStrCouldntOpenFile).c_str(), MB_OK);
    return kExitFailed;
  }

  BuildCrcTable();
  ReadSettingsAndRun();
  if (ArchiveHandle) FileClose(ArchiveHandle);
  return InstallExitCode;
}
