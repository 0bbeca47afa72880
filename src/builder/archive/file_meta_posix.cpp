/*
 * On non-Windows hosts, derives a file's DOS time from its modification time in local time.
 * Folders get only the folder attribute; files get the archive attribute, plus read-only when the
 * owner may not write them.
 */
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include "builder/archive/block_headers.h"
#include "builder/archive/file_meta.h"
#include "builder/util/failure.h"

FileMeta ReadFileMeta(const std::filesystem::path& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) Fail(path.string(), "", "cannot read the file's details", "check its permissions");
  std::tm local{};
  time_t when = st.st_mtime;
  localtime_r(&when, &local);
  FileMeta meta;
  meta.dosTime = DosTimeFromLocal(local);
  if (S_ISDIR(st.st_mode)) {
    meta.attributes = ArchiveFormat::kAttrFolder;
  } else {
    meta.attributes = ArchiveFormat::kAttrArchive;
    // Only the owner's write bit is consulted; group and other permissions do not matter.
    if (!(st.st_mode & S_IWUSR)) meta.attributes |= ArchiveFormat::kAttrReadOnly;
  }
  return meta;
}
#endif
