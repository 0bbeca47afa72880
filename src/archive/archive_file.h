// The archive file in use and its position: shared by the data block reader,
// the header walk and the packed-data reader.
#pragma once
#include "common/types.h"
#include "platform/file_io.h"

const i32 kMaxPath = 260;

// Full path of the archive file in use: the stub's own path at start, then
// each volume in turn.
extern char VolumePath[kMaxPath];
extern FileHandle ArchiveHandle;
// Low 32 bits of the position after the last SeekArchive or SkipData; -1 after a failed move.
extern i32 ArchivePos;

void SeekArchive(i32 offset, SeekOrigin origin);
