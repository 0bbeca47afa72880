/*
 * Shared archive file state; SeekArchive records the position's low 32 bits, or -1 on failure.
 */
#include "archive/archive_file.h"

char VolumePath[kMaxPath];
FileHandle ArchiveHandle;
i32 ArchivePos;

void SeekArchive(i32 offset, SeekOrigin origin) {
  i64 pos = FileSeek(ArchiveHandle, offset, origin);
  ArchivePos = pos < 0 ? -1 : (i32)(u32)pos;
}
