/*
 * Schedules one file or empty folder for deletion at the next restart, and picks the mechanism by
 * Windows family. On Windows 9x, a NUL= line is appended to the [Rename] section of WININIT.INI,
 * which is read and written back whole. On the NT family, a delayed delete is tried first, and a
 * one-off logon batch is used only when that request fails.
 */
#include "uninstall/win32/delete_at_restart.h"

#include <windows.h>

#include "common/path_text.h"
#include "platform/file_io.h"
#include "postinstall/replace_at_restart.h"
#include "postinstall/win32/logon_batch.h"
#include "startup/windows_version.h"
#include "uninstall/ini_lines.h"

namespace {

Text ReadWholeFile(const char* path) {
  Text content;
  FileHandle file = FileOpenRead(path);
  if (!file) return content;
  i64 size = FileSize(file);
  // Only a positive size below the limit is read, and the text is cut to what FileRead returned. A
  // missing, empty or oversized file gives empty text.
  if (size > 0 && size < 0x1000000 && content.Resize((i32)size)) content.Resize(FileRead(file, content.Data(), (i32)size));
  FileClose(file);
  return content;
}

bool WriteWholeFile(const char* path, const Text& content) {
  FileHandle file = FileCreateWrite(path);
  if (!file) return false;
  bool written = FileWrite(file, content.c_str(), content.Length()) == content.Length();
  // The file is closed before the result is returned, so a failed close also counts as a failed
  // write.
  return FileClose(file) && written;
}

// Several NUL= lines may stand in [Rename]; an INI writer would keep one.
bool ScheduleInWininit(const Text& shortPath) {
  Text ini = AddBackslash(WindowsFolder()) + "WININIT.INI";
  Text content = AddLineToSection(ReadWholeFile(ini.c_str()), "Rename", Text("NUL=") + shortPath);
  return WriteWholeFile(ini.c_str(), content);
}

bool ScheduleWithBatch(const Text& shortPath, bool isFolder) {
  return RunBatchAtNextLogon(Text(isFolder ? "rmdir " : "erase ") + BatchPath(shortPath) + "\r\n");
}

}  // namespace

bool ScheduleDelete(const Text& path, bool isFolder) {
  Text shortPath = ShortPathName(path);
  if (shortPath.Empty()) shortPath = path;
  if (WindowsFamily() == FamilyWindows9x) return ScheduleInWininit(shortPath);
  if (MoveFileExA(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) return true;
  return ScheduleWithBatch(shortPath, isFolder);
}
