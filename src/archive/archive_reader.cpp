/*
 * Helpers on a caller-owned reader: setting its volume path with truncation, seeking while
 * tracking the position, and closing its file.
 */
#include "archive/archive_reader.h"

#include <string.h>

void SetVolumePath(TArchiveReader& reader, const char* path, i32 length) {
  // One byte is kept for the terminator, so a 300-byte path is cut to 259 bytes.
  i32 n = length < kMaxPath - 1 ? length : kMaxPath - 1;
  memmove(reader.VolumePath, path, (size_t)n);
  reader.VolumePath[n] = 0;
}

void SetVolumePath(TArchiveReader& reader, const char* path) { SetVolumePath(reader, path, (i32)strlen(path)); }

void SeekArchive(TArchiveReader& reader, i32 offset, SeekOrigin origin) {
  i64 pos = FileSeek(reader.ArchiveHandle, offset, origin);
  reader.ArchivePos = pos < 0 ? -1 : (i32)(u32)pos;
}

void CloseArchive(TArchiveReader& reader) {
  if (reader.ArchiveHandle) FileClose(reader.ArchiveHandle);
  reader.ArchiveHandle = nullptr;
}
