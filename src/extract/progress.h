// The progress bar of the extraction: whole-archive or per-file percentages.
#pragma once
#include "common/types.h"

class ExtractHost;

// Sum of the unpacked sizes of all file entries (archive scan); 0 when the
// scan did not run or the archive has volumes.
extern u64 TotalSize;
// Unpacked size of the entry being written (progress in multi-volume archives).
// (FileSize is the file seam's size query.)
extern u64 CurrentFileSize;
// Percentage last shown; -1 at program start, carried over between runs.
extern i32 LastPercent;
// The host that shows the bar; nothing is shown while it is null.
extern ExtractHost* ProgressHost;

// Called at every entry start and after every chunk decoded.
void UpdateProgress();

// done / total as a rounded percentage; counts beyond 31 bits are taken in
// units of 64 KB so the arithmetic matches the stub on every build.
i32 ProgressPercent(u64 done, u64 total);
