/*
 * Collects the folders an uninstall must never remove or take as an installation folder, and the
 * start-menu Programs folders a program group may lie in. It asks the system, the registry and the
 * shell for them. Each source that fails or returns an empty path is skipped, so the lists hold
 * only what this machine reports. A folder can appear more than once, for instance from both
 * GetWindowsDirectoryA and CSIDL_WINDOWS. Both lists are appended to and are not cleared first.
 */
#include <windows.h>
#include <shlobj.h>

#include "uninstall/win32/uninstall_win32.h"

namespace {

void AddSpecialFolder(TextList& list, int id) {
  char path[MAX_PATH + 1] = {0};
  if (SHGetSpecialFolderPathA(nullptr, path, id, FALSE) && path[0]) list.Add(path);
}

void AddFolder(TextList& list, UINT (WINAPI* query)(LPSTR, UINT)) {
  char path[MAX_PATH + 1] = {0};
  UINT n = query(path, sizeof path);
  // The query returns the length it copied, or the size it needs when the buffer is too small;
  // only the first case is kept.
  if (n > 0 && n < sizeof path) list.Add(path);
}

// Program Files and Common Files, also the 32-bit ones on 64-bit Windows.
void AddProgramFolders(TextList& list) {
  static const char* const kValues[] = {"ProgramFilesDir", "CommonFilesDir", "ProgramFilesDir (x86)",
                                        "CommonFilesDir (x86)", "ProgramW6432Dir", "CommonW6432Dir"};
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", 0, KEY_QUERY_VALUE, &key) !=
      ERROR_SUCCESS)
    return;
  for (const char* name : kValues) {
    char path[MAX_PATH + 1] = {0};
    // One byte under the buffer, so the zero-filled last byte ends a value stored without its
    // terminator. Values that are not REG_SZ are skipped.
    DWORD size = sizeof path - 1, type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, (BYTE*)path, &size) == ERROR_SUCCESS && type == REG_SZ && path[0])
      list.Add(path);
  }
  RegCloseKey(key);
}

}  // namespace

void GatherSafetyFolders(TSafetyFolders& safety) {
  AddFolder(safety.Protected, GetWindowsDirectoryA);
  AddFolder(safety.Protected, GetSystemDirectoryA);
  AddProgramFolders(safety.Protected);
  static const int kShellFolders[] = {
      CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILES_COMMON, CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY,
      CSIDL_PERSONAL,      CSIDL_APPDATA,              CSIDL_LOCAL_APPDATA,    CSIDL_COMMON_APPDATA,
      CSIDL_PROFILE,       CSIDL_STARTMENU,            CSIDL_COMMON_STARTMENU, CSIDL_STARTUP,
      CSIDL_COMMON_STARTUP, CSIDL_PROGRAMS,            CSIDL_COMMON_PROGRAMS,  CSIDL_FONTS,
      CSIDL_SYSTEMX86,     CSIDL_WINDOWS,
  };
  for (int id : kShellFolders) AddSpecialFolder(safety.Protected, id);
  AddSpecialFolder(safety.ProgramsFolders, CSIDL_PROGRAMS);
  AddSpecialFolder(safety.ProgramsFolders, CSIDL_COMMON_PROGRAMS);
}
