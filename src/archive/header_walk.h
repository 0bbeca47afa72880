// Walking the archive from one block header to the next.
#pragma once
#include "archive/block_header.h"
#include "common/types.h"

// Data bytes of the current block not yet read (the packed-data reader counts
// them down) or skipped.
extern i64 DataLeft;
// File position of the header read last (where SkipData arrived), -1 after a failed move.
extern i64 BlockPos;

// Skips what is left of the current block's data and reads the next header.
// True when a header was read and its check value matches. False: ErrorCode is
// set, or the archive ended (at the end of the file, at a certificate table, or
// at the end block). A header that fails its check or is damaged, and an
// announced end block that is missing or does not match, set ErrorCode 6 with
// the reason in ArchiveDamage (archive/archive_end.h).
bool ReadHeader();
// Brings a header stored with 32-bit sizes into the 64-bit layout.
void WidenHeader();
// Moves forward by DataLeft.
void SkipData();
