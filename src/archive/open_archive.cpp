#include "archive/open_archive.h"

#include <string.h>

#include "archive/archive_end.h"
#include "archive/archive_file.h"
#include "archive/error_code.h"
#include "archive/header_layout.h"
#include "archive/header_walk.h"
#include "platform/file_io.h"

u16 MainFlags;
i32 MainHeaderPos;
u8 SingleVolume;
u8 AcceptSfxMarker;

namespace {

// The search window is separate from HeaderScratch: a candidate header longer
// than 4107 bytes streams its tail through HeaderScratch, and the window must
// survive that so the markers after a false candidate are still found.
u8 SearchWindow[kSearchWindow];

bool IsMarkerAt(const u8* p) {
  if (memcmp(p, kMainMarker, kMarkerSize) == 0) return true;
  return AcceptSfxMarker && memcmp(p, kSfxMarker, kMarkerSize) == 0;
}

// Tries the header whose marker was seen; the check value alone confirms it.
// A candidate that fails is no damage: the search goes on with the next marker.
bool TryCandidate(i32 headerPos) {
  if (headerPos < 0) return false;
  MainHeaderPos = headerPos;
  DataLeft = 0;  // a failed candidate must not make the next one skip its data
  SeekArchive(headerPos, SeekFromStart);
  u16 errorBefore = ErrorCode;
  if (ArchivePos < 0 || !ReadHeader()) {
    ErrorCode = errorBefore;
    ArchiveDamage = kDamageNone;
    return false;
  }
  MainFlags = Header.HeadFlags();
  NoteMainHeader();
  return true;
}

}  // namespace

bool OpenArchive(bool reportMissing, i32 startOffset) {
  ArchiveHandle = FileOpenRead(VolumePath);
  ArchivePos = 0;
  DataLeft = 0;
  if (!ArchiveHandle) {
    ErrorCode = FileExists(VolumePath) ? kErrCannotOpen : kErrMissing;
    return false;
  }
  NoteArchiveFile();
  if (FindMainHeader(startOffset)) {
    SingleVolume = (MainFlags & FlagMultiVolume) == 0;
    return true;
  }
  if (reportMissing) ErrorCode = kErrNoMainHeader;
  FileClose(ArchiveHandle);
  ArchiveHandle = nullptr;
  return false;
}

bool FindMainHeader(i32 startOffset) {
  i64 size = FileSize(ArchiveHandle);
  i32 sizeLow = (i32)(u32)size;
  u32 sizeHigh = (u32)((u64)size >> 32);
  SeekArchive(startOffset, SeekFromStart);

  // Nothing at or beyond kSearchLimit is read: positions fit in 32 bits.
  i32 p = startOffset;
  i32 carried = 0;
  while ((ArchivePos < sizeLow || sizeLow < 0 || sizeHigh != 0) && p < kSearchLimit) {
    i32 readAt = p;
    i32 got = FileRead(ArchiveHandle, SearchWindow + carried, kSearchWindow - carried);
    if (got <= 0) break;  // a read error must not spin here forever
    p += got;
    i32 valid = carried + got;
    for (i32 i = 0; i + kMarkerSize <= valid; i++) {
      if (IsMarkerAt(SearchWindow + i) && TryCandidate(readAt + i - carried - kMarkerOffset)) return true;
    }
    SeekArchive(p, SeekFromStart);
    memmove(SearchWindow, SearchWindow + kSearchWindow - kSearchOverlap, kSearchOverlap);
    carried = kSearchOverlap;
  }
  return false;
}
