// The stub's one decoder and the chunk loop that runs it over the reader's
// current entry. The dictionary is the largest allocation of a run: it is
// made once for the run (the package's archive, or the picture archive) and
// released after it.
#pragma once
#include "archive/archive_reader.h"
#include "extract/progress.h"
#include "platform/file_io.h"

// Allocates the dictionary of 2^(10+dictExponent) bytes (ErrorCode 1 when that
// fails) and releases it.
void BeginRunDecoding(TArchiveReader& reader, i32 dictExponent);
void EndRunDecoding();

struct TDecodedEntry {
  u64 BytesWritten;
  u32 CrcReg;  // the check-value register over the bytes decoded
};

// Decodes the current entry into file; ErrorCode 7 when a write fails. The
// progress, when given, moves after every chunk.
TDecodedEntry ExtractFile(TArchiveReader& reader, FileHandle file, TProgress* progress);
// Decodes the current entry without writing it, so that the dictionary of a
// solid archive holds what the next entries refer to.
void SkipFile(TArchiveReader& reader, TProgress* progress);
