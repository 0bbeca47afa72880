// The error codes of the archive, decoder and extraction layers. The code in
// use lives in the reader (TArchiveReader::ErrorCode).
#pragma once
#include "common/types.h"
#include "decode/format.h"  // the decoder's own codes: kErrNoMemory, kErrUnknownMethod

const u16 kErrMissing = 3;            // archive or volume file missing, or volume question cancelled
const u16 kErrCannotOpen = 5;         // file exists but cannot be opened, or holds no archive
const u16 kErrRead = 6;               // read error, archive shorter than its headers announce
const u16 kErrWrite = 7;              // writing the output file failed
const u16 kErrNoMainHeader = 128;     // no main header found
const u16 kErrNoPassword = 131;       // encrypted entry and no password
