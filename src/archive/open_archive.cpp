#include "archive/open_archive.h"

#include <string.h>

#include "archive/header_layout.h"
#include "archive/header_walk.h"
#include "platform/file_io.h"

namespace {

bool IsMarkerAt(const TArchiveReader& reader, const u8* p) {
  if (memcmp(p, kMainMarker, kMarkerSize) == 0) return true;
  return reader.AcceptSfxMarker && memcmp(p, kSfxMarker, kMarkerSize) == 0;
}

// Tries the header whose marker was seen; the check value alone confirms it.
// A candidate that fails is no damage: the search goes on with the next marker.
bool TryCandidate(TArchiveReader& reader, i32 headerPos) {
  if (headerPos < 0) return false;
  reader.MainHeaderPos = headerPos;
  reader.DataLeft = 0;  // a failed candidate must not make the next one skip its data
  SeekArchive(reader, headerPos, SeekFromStart);
  u16 errorBefore = reader.ErrorCode;
  if (reader.ArchivePos < 0 || ReadHeaderInFile(reader) != kHeaderRead) {
    reader.ErrorCode = errorBefore;
    reader.End.ArchiveDamage = kDamageNone;
    return false;
  }
  reader.MainFlags = reader.Header.HeadFlags();
  NoteMainHeader(reader);
  return true;
}

}  // namespace

bool OpenArchive(TArchiveReader& reader, bool reportMissing, i32 startOffset) {
  reader.ArchiveHandle = FileOpenRead(reader.VolumePath);
  reader.ArchivePos = 0;
  reader.DataLeft = 0;
  if (!reader.ArchiveHandle) {
    reader.ErrorCode = FileExists(reader.VolumePath) ? kErrCannotOpen : kErrMissing;
    return false;
  }
  NoteArchiveFile(reader);
  if (FindMainHeader(reader, startOffset)) {
    reader.SingleVolume = (reader.MainFlags & FlagMultiVolume) == 0;
    return true;
  }
  if (reportMissing) reader.ErrorCode = kErrNoMainHeader;
  CloseArchive(reader);
  return false;
}

bool FindMainHeader(TArchiveReader& reader, i32 startOffset) {
  i64 size = FileSize(reader.ArchiveHandle);
  i32 sizeLow = (i32)(u32)size;
  u32 sizeHigh = (u32)((u64)size >> 32);
  SeekArchive(reader, startOffset, SeekFromStart);

  // Nothing at or beyond kSearchLimit is read: positions fit in 32 bits.
  u8* window = reader.SearchWindow;
  i32 p = startOffset;
  i32 carried = 0;
  while ((reader.ArchivePos < sizeLow || sizeLow < 0 || sizeHigh != 0) && p < kSearchLimit) {
    i32 readAt = p;
    i32 got = FileRead(reader.ArchiveHandle, window + carried, kSearchWindow - carried);
    if (got <= 0) break;  // a read error must not spin here forever
    p += got;
    i32 valid = carried + got;
    for (i32 i = 0; i + kMarkerSize <= valid; i++) {
      if (IsMarkerAt(reader, window + i) && TryCandidate(reader, readAt + i - carried - kMarkerOffset)) return true;
    }
    SeekArchive(reader, p, SeekFromStart);
    memmove(window, window + kSearchWindow - kSearchOverlap, kSearchOverlap);
    carried = kSearchOverlap;
  }
  return false;
}
