/*
 * Replaces or removes files at the next restart, and restarts the machine. ScheduleReplace moves
 * the checked file to a free name beside its target and then schedules the rename: through the
 * [Rename] section of WININIT.INI on Windows 9x, and otherwise through a delayed MoveFileExA,
 * falling back to a batch run at the next logon. The WININIT entry and the batch use short path
 * names. Each path that schedules a rename sets the shared RestartNeeded. The helpers return an
 * empty text when the system call fails or its result does not fit the buffer.
 */
#include <windows.h>

#include "common/message_format.h"
#include "common/path_text.h"
#include "postinstall/ini_text.h"
#include "postinstall/replace_at_restart.h"
#include "postinstall/text_file.h"
#include "postinstall/win32/logon_batch.h"
#include "startup/windows_version.h"

namespace {

// The part after the last backslash: "C:\App\lib.dll" gives "lib.dll".
Text NamePart(const Text& path) { return path.From(path.FindLast('\\') + 1); }

bool ScheduleInWininit(const Text& shortTarget, const Text& shortTemporary) {
  // Windows 9x carries out the WININIT.INI [Rename] entries at startup; the target is the key and
  // the temporary file the value.
  Text ini = AddBackslash(WindowsFolder()) + "WININIT.INI";
  return WriteIniString(ini.c_str(), "Rename", shortTarget, shortTemporary);
}

bool EnablePrivilege(HANDLE token, const char* machine, const char* privilege) {
  TOKEN_PRIVILEGES change;
  if (!LookupPrivilegeValueA(machine, privilege, &change.Privileges[0].Luid)) return false;
  change.PrivilegeCount = 1;
  change.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  AdjustTokenPrivileges(token, FALSE, &change, 0, nullptr, nullptr);
  return true;
}

}  // namespace

void ScheduleWithBatch(const Text& target, const Text& shortTarget, const Text& shortTemporary) {
  RunBatchAtNextLogon(ReplacementBatch(shortTarget, shortTemporary, NamePart(target)));
}

Text ShortPathName(const Text& path) {
  char buffer[401];
  DWORD n = GetShortPathNameA(path.c_str(), buffer, sizeof buffer);
  // A result of 0 means failure, and a result at or above the buffer size is the size that would
  // have been needed; both give an empty text.
  if (n == 0 || n >= sizeof buffer) return Text();
  return Text(buffer, (i32)n);
}

Text WindowsFolder() {
  char buffer[261];
  UINT n = GetWindowsDirectoryA(buffer, sizeof buffer);
  if (n == 0 || n >= sizeof buffer) return Text();
  return Text(buffer, (i32)n);
}

Text TempFileName(const char* prefix, bool keep) {
  char folder[261];
  char name[261];
  DWORD n = GetTempPathA(sizeof folder, folder);
  if (n == 0 || n >= sizeof folder) return Text();
  // GetTempFileNameA with 0 creates the file; without keep it is deleted again, so only its unused
  // name remains.
  if (GetTempFileNameA(folder, prefix, 0, name) == 0) return Text();
  if (!keep) DeleteFileA(name);
  return Text(name);
}


bool ScheduleReplace(const Text& checkedFile, const Text& target, Text& waitingFile) {
  // The substitute keeps the short-name form the restart's own rename and
  // the batch fallback need ("lib.1" beside "lib.dll").
  waitingFile = checkedFile;
  Text temporary = FreeReplacementName(target);
  // waitingFile names wherever the checked file lies now: the checked file itself until this move
  // succeeds, then the temporary.
  if (!MoveFileA(checkedFile.c_str(), temporary.c_str())) return false;
  waitingFile = temporary;
  Text shortTarget = ShortPathName(target);
  Text shortTemporary = AddBackslash(UpToLastBackslash(shortTarget)) + NamePart(temporary);

  // Windows 9x has no delayed move, so WININIT.INI is its only way.
  if (WindowsFamily() == FamilyWindows9x) {
    if (!ScheduleInWininit(shortTarget, shortTemporary)) return false;
    RestartNeeded = 1;
    return true;
  }
  // Set before the attempt because the delayed move and the batch fallback both wait for a restart
  // or logon.
  RestartNeeded = 1;
  if (!MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING))
    ScheduleWithBatch(target, shortTarget, shortTemporary);
  return true;
}

bool ScheduleRemoval(const Text& path) {
  // A null destination with MOVEFILE_DELAY_UNTIL_REBOOT deletes the file at the restart.
  return MoveFileExA(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}

bool RestartWindows(const Text& machine, bool force, bool restart) {
  // The high bit of GetVersion is set on the Windows 9x family, which cannot shut down another
  // machine.
  if (GetVersion() & 0x80000000u) {
    if (!machine.Empty()) return false;
    UINT flags = EWX_SHUTDOWN | (restart ? EWX_REBOOT : 0) | (force ? EWX_FORCE : 0);
    return ExitWindowsEx(flags, 0) != 0;
  }
  const char* machineName = machine.Empty() ? nullptr : machine.c_str();
  HANDLE token = nullptr;
  OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token);
  // Both privileges have to be enabled; if either lookup fails, nothing is shut down.
  bool enabled = EnablePrivilege(token, machineName, "SeShutdownPrivilege") &&
                 EnablePrivilege(token, machineName, "SeRemoteShutdownPrivilege");
  if (token) CloseHandle(token);
  if (!enabled) return false;
  // Starts at once, with a timeout of 0 and no message shown.
  return InitiateSystemShutdownA((LPSTR)machineName, nullptr, 0, force, restart) != 0;
}
