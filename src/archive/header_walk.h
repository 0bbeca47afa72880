// Walking the archive in the file in use from one block header to the next.
// The walk across volumes (ReadHeader) is in volumes.h.
#pragma once
#include "archive/archive_reader.h"
#include "common/types.h"

enum HeaderStep {
  kHeaderRead,   // a header was read and its check value matches
  kWalkEnded,    // ErrorCode is set, or the archive ended (at the end of the
                 // file, at a certificate table, or at the end block)
  kVolumeEnded,  // the file ended inside an entry that goes on in the next volume
};

// Skips what is left of the current block's data and reads the next header
// of the file in use. A header that fails its check or is damaged, and an
// announced end block that is missing or does not match, set ErrorCode 6
// with the reason in End.ArchiveDamage (archive_end.h).
HeaderStep ReadHeaderInFile(TArchiveReader& reader);
// Brings a header stored with 32-bit sizes into the 64-bit layout.
void WidenHeader(TBlockHeader& header);
// Moves forward by DataLeft.
void SkipData(TArchiveReader& reader);
