// One reader of an archive, as a value its caller owns: the file in use, the
// header read last, the bytes of its data not yet read, where the archive
// ends, the volume being looked for, the cipher of encrypted entries and the
// error that ends the walk. The stub keeps one for the package and makes a
// second one for the picture archive; the builder and the tests make their
// own. Every function of this folder takes the reader it works on.
#pragma once
#include "archive/archive_end.h"
#include "archive/block_header.h"
#include "archive/cipher.h"
#include "archive/error_code.h"
#include "common/types.h"
#include "platform/file_io.h"

const i32 kMaxPath = 260;

class VolumeQuestions;

// The entry cut at the end of the previous volume: its continuation must
// carry the same name, and when it says which part it is, the next one with
// the entry's own size, date and check value.
struct TCutEntry {
  u8 Header[kHeaderBufferSize];
  u64 NextPart;  // packed bytes of the entry before its next part
};

// Start one with `TArchiveReader reader = {};` (or a static one): every field
// zero, then VolumePath set before OpenArchive.
struct TArchiveReader {
  // Full path of the archive file in use: the package at start, then each
  // volume in turn.
  char VolumePath[kMaxPath];
  FileHandle ArchiveHandle;
  // Low 32 bits of the position after the last SeekArchive or SkipData; -1
  // after a failed move.
  i32 ArchivePos;

  // The header read last, in the 64-bit layout.
  TBlockHeader Header;
  // Data bytes of the current block not yet read (the packed-data reader
  // counts them down) or skipped.
  i64 DataLeft;
  // File position of the header read last (where SkipData arrived), -1 after
  // a failed move.
  i64 BlockPos;
  // Set until the next run clears it: a failure deep inside the walk or the
  // decoder ends the walk over the headers as well (error_code.h).
  u16 ErrorCode;

  u16 MainFlags;      // HeadFlags of the main header of the file opened last
  i32 MainHeaderPos;  // file offset of that main header
  u8 SingleVolume;    // that file's main header has FlagMultiVolume clear
  // Accept the picture archive's marker as well.
  u8 AcceptSfxMarker;

  TArchiveEnd End;

  // Who answers when a volume is not where it is expected; without one a
  // missing volume is given up as if the question had been cancelled.
  VolumeQuestions* VolumeAsker;
  // A second folder in which volumes are looked for: empty at start, set when
  // a volume was found elsewhere than where its name was derived.
  char VolumeFolder[kMaxPath];
  TCutEntry CutEntry;

  TCipher Cipher;

  // Body bytes beyond the 4107th pass through here only for the check value.
  u8 HeaderScratch[kScratchSize];
  // The main-header search's window; separate from HeaderScratch, since a
  // candidate longer than 4107 bytes streams its tail through that buffer and
  // the markers after a false candidate must still be found.
  u8 SearchWindow[kSearchWindow];
};

// Sets VolumePath, cut to what the buffer holds.
void SetVolumePath(TArchiveReader& reader, const char* path, i32 length);
void SetVolumePath(TArchiveReader& reader, const char* path);
void SeekArchive(TArchiveReader& reader, i32 offset, SeekOrigin origin);
// Closes the file in use, if any.
void CloseArchive(TArchiveReader& reader);
