/*
 * Registers a program under HKEY_LOCAL_MACHINE's RunOnce key so that the system starts it once at
 * the next logon, and writes a batch file into a private folder of its own to be run that way.
 */
#include "postinstall/win32/logon_batch.h"

#include <windows.h>

#include "common/message_format.h"

#include "platform/win32/private_folder.h"
#include "postinstall/replace_at_restart.h"
#include "postinstall/text_file.h"

namespace {

const char kRunOnceKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

bool ValueExists(HKEY key, const char* name) {
  return RegQueryValueExA(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

}  // namespace

bool AddRunOnceEntry(const char* name, const Text& program, bool unique) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kRunOnceKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  Text valueName = name;
  // With unique set, the name gets the first number that is not yet a value of the key, so an
  // entry still waiting for its logon is not overwritten: with "X" and "X1" present, the value is
  // named "X2".
  if (unique)
    for (u32 n = 1; ValueExists(key, valueName.c_str()); n++) valueName = Text(name) + FormatNumber("%d", n);
  // Unquoted, a path with spaces would let the system try "C:\Program.exe" first.
  Text command = Text("\"") + program + "\"";
  // The length counts the terminating zero, which REG_SZ data must include.
  bool written = RegSetValueExA(key, valueName.c_str(), 0, REG_SZ, (const BYTE*)command.c_str(),
                                (DWORD)command.Length() + 1) == ERROR_SUCCESS;
  // Writes the key to disk now rather than at the system's own later flush.
  RegFlushKey(key);
  RegCloseKey(key);
  return written;
}

bool RunBatchAtNextLogon(const Text& lines) {
  TPrivateFolder folder;
  if (MakePrivateFolder("qxbat", folder) != PrivateFolderMade) return false;
  // The batch outlives this process: the folder is let go, not removed.
  if (folder.Hold) CloseHandle(folder.Hold);
  Text batch = folder.Path + "\\run.bat";
  // The RunOnce entry is only made once the file has been written.
  return WriteTextFile(batch.c_str(), lines) && AddRunOnceEntry("Quorvix-BatFile", batch, true);
}
