// The progress bar of the extraction: whole-archive or per-file percentages.
#pragma once
#include "common/types.h"

class ExtractHost;
struct TDecoder;

struct TProgress {
  // The host that shows the bar; nothing is shown while it is null.
  ExtractHost* Host;
  // Sum of the unpacked sizes of all file entries (archive scan); 0 when the
  // archive has volumes.
  u64 TotalSize;
  // Unpacked size of the entry being written (progress in multi-volume archives).
  u64 CurrentFileSize;
  // The archive is in one file: the bar shows the whole run, else the file.
  bool SingleVolume;
  // Percentage last shown; -1 before the first.
  i32 LastPercent;
};

// Called at every entry start and after every chunk decoded.
void UpdateProgress(TProgress& progress, const TDecoder& decoder);

// done / total as a rounded percentage; counts beyond 31 bits are taken in
// units of 64 KB so the arithmetic matches the stub on every build.
i32 ProgressPercent(u64 done, u64 total);
