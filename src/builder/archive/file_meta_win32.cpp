/*
 * On Windows, converts a file's last-write time to local time and then to DOS date and time, with
 * the date in the high word and the time in the low word, as in the other platform's result.
 */
#ifdef _WIN32
#include <windows.h>

#include "builder/archive/block_headers.h"
#include "builder/archive/file_meta.h"
#include "builder/util/failure.h"

FileMeta ReadFileMeta(const std::filesystem::path& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
    Fail(path.string(), "", "cannot read the file's details", "check its permissions");
  FILETIME local;
  WORD date = 0, time = 0;
  FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
  FileTimeToDosDateTime(&local, &date, &time);
  FileMeta meta;
  meta.dosTime = ((u32)date << 16) | time;
  // Only the attributes an installed file should carry.
  const DWORD kept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                     FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE;
  // Other flags, such as compressed, offline or reparse-point, are dropped; only these five can
  // reach a header.
  meta.attributes = data.dwFileAttributes & kept;
  return meta;
}
#endif
