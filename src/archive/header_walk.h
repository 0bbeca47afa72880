// Walking the archive from one block header to the next.
#pragma once
#include "archive/block_header.h"
#include "common/types.h"

// Data bytes of the current block not yet read (the packed-data reader counts
// them down) or skipped.
extern i64 DataLeft;

// Skips what is left of the current block's data and reads the next header.
// True when a header was read and its check value matches. False: ErrorCode is
// set, or the archive ended, or the header failed its check or is damaged (no
// code then).
bool ReadHeader();
// Brings a header stored with 32-bit sizes into the 64-bit layout.
void WidenHeader();
// Moves forward by DataLeft.
void SkipData();
