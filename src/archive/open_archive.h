// Opening an archive file and finding its main header: behind the stub's code
// and data block, behind the picture archive's start, or at the start of a
// further volume.
#pragma once
#include "common/types.h"

extern u16 MainFlags;      // HeadFlags of the main header of the file opened last
extern i32 MainHeaderPos;  // file offset of that main header
extern u8 SingleVolume;    // that file's main header has FlagMultiVolume clear
// Accept the picture archive's marker as well; set only while it is opened.
extern u8 AcceptSfxMarker;

// Opens VolumePath and positions behind its main header, searching from the
// start offset. On failure the file is closed again and ErrorCode says why
// (128 for a missing main header only when reportMissing is set).
bool OpenArchive(bool reportMissing, i32 startOffset);
bool FindMainHeader(i32 startOffset);
