// The archive scan at the wizard's start and the extraction run under the
// progress window.
#pragma once
#include "common/types.h"
#include "decode/decoder.h"
#include "platform/file_io.h"

class ExtractHost;

// Some entry name contains "\" or "/".
extern u8 NamesHaveFolders;
// The file being written and the decoder output on its way there.
extern FileHandle OutputHandle;
const i32 kOutputBufferSize = 16384;
extern u8 OutputBuffer[kOutputBufferSize];

// Learns the total unpacked size, the dictionary the run needs and whether
// names carry folders (else check box 401 is dropped).
void ScanArchive(ExtractHost& host);
// Installs every file entry of the package's archive.
void ExtractArchive(ExtractHost& host);

// n of the dictionary size 2^(10+n) the run needs: the largest exponent of the
// compressed entries, found by the scan (12 for an archive with volumes).
extern i32 DictExponent;
// The stub's one decoder.
extern TDecoder Decoder;
// Allocates the dictionary for the run (ErrorCode 1 when that fails) and
// releases it.
void BeginRunDecoding();
void EndRunDecoding();

// Decodes the current entry into OutputHandle; ErrorCode 7 when a write fails.
void ExtractFile();
// Decodes the current entry without writing it, so that the dictionary of a
// solid archive holds what the next entries refer to.
void SkipFile();
