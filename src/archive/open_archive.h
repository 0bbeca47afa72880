// Opening an archive file and finding its main header: behind the stub's code
// and data block, behind the picture archive's start, or at the start of a
// further volume.
#pragma once
#include "archive/archive_reader.h"
#include "common/types.h"

// Opens the reader's VolumePath and positions behind its main header,
// searching from the start offset. On failure the file is closed again and
// ErrorCode says why (128 for a missing main header only when reportMissing
// is set).
bool OpenArchive(TArchiveReader& reader, bool reportMissing, i32 startOffset);
bool FindMainHeader(TArchiveReader& reader, i32 startOffset);
