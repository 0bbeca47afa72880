/*
 * Finds and checks the extension at the end of a data block. ReadBlockExtension looks for the mark
 * at the end of the trailer. When it is there, ReadChecked takes the extension's start from the
 * trailer's length field, confirms the first mark there, and computes the CRC-32 register over the
 * block up to the check value; only when that matches are the records read. The state is set to
 * damaged first and becomes checked only once the records have been read, so any failure along the
 * way leaves it damaged.
 */
#include "startup/block_extension.h"

#include <stdlib.h>
#include <string.h>

#include "common/crc32.h"
#include "startup/data_block_layout.h"

namespace {

using namespace DataBlock;

// Negative offsets are refused, and the seek must land exactly and the read must return every
// byte.
bool ReadAt(FileHandle file, i64 at, void* buffer, i32 count) {
  return at >= 0 && FileSeek(file, at, SeekFromStart) == at && FileRead(file, buffer, count) == count;
}

bool MarkAt(FileHandle file, i64 at) {
  u8 mark[kExtensionMarkLength];
  return ReadAt(file, at, mark, kExtensionMarkLength) && memcmp(mark, kExtensionMark, kExtensionMarkLength) == 0;
}

// The register over length bytes from the file's position, read in pieces:
// a block may be long (an agreement text) and the stub keeps no copy of it.
bool CheckRegister(FileHandle file, i64 from, i64 length, u32& reg) {
  u8 piece[1024];
  // Starts at 0xFFFFFFFF and is not inverted at the end, as the layout specifies for the stored
  // value.
  reg = 0xFFFFFFFF;
  if (FileSeek(file, from, SeekFromStart) != from) return false;
  while (length > 0) {
    // Example: 2500 bytes are read as 1024, 1024 and 452.
    i32 n = length < (i64)sizeof piece ? (i32)length : (i32)sizeof piece;
    if (FileRead(file, piece, n) != n) return false;
    UpdateCrc(piece, n, reg);
    length -= n;
  }
  return true;
}

void TakeRecords(const u8* records, i32 length, TBlockExtension& extension) {
  // A record needs a whole header and a size that fits in what is left, otherwise reading stops
  // and the earlier records keep their values. Unknown tags are passed over by their size, and a
  // repeated tag overwrites the earlier one.
  for (i32 at = 0; at + kRecordHeaderLength <= length;) {
    u8 tag = records[at];
    i32 size = GetLe16(records + at + 1);
    at += kRecordHeaderLength;
    if (size > length - at) return;
    if (tag == kTagOnFailure && size >= 1) extension.KeepOnFailure = records[at] != 0;
    if (tag == kTagProductId) extension.ProductId = Text((const char*)records + at, size);
    if (tag == kTagKeepObsolete && size >= 1) extension.KeepObsolete = records[at] != 0;
    if (tag == kTagLanguage && size >= 1) extension.Language = records[at];
    if (tag == kTagCodePage && size >= 2) extension.CodePage = (u16)GetLe16(records + at);
    at += size;
  }
}

// The extension whose trailer ends the block: checked, its records read.
void ReadChecked(FileHandle file, i64 blockStart, i64 trailerAt, const u8* trailer, TBlockExtension& extension) {
  // Trailer layout: the check value at 0, the extension's length at 4, the mark at 8.
  i64 length = GetLe32(trailer + 4);
  // Example: with the trailer at 1000 and a length of 40, the extension starts at 976, its mark
  // fills 976 to 983 and the records fill 984 to 999.
  i64 start = trailerAt + kExtensionTrailerLength - length;
  u32 reg;
  // The start must not reach into the fixed part. The register covers the block from its start up
  // to the check value.
  if (length < kExtensionMinLength || start < blockStart + kFixedPartLength || !MarkAt(file, start) ||
      !CheckRegister(file, blockStart, trailerAt - blockStart, reg) || reg != GetLe32(trailer))
    return;
  // What remains after both marks, the check value and the length field.
  i32 recordsLength = (i32)(length - kExtensionMinLength);
  // One byte is allocated for empty records, so a null result means only that memory ran out.
  u8* records = (u8*)malloc(recordsLength > 0 ? (size_t)recordsLength : 1);
  if (!records) return;
  if (ReadAt(file, start + kExtensionMarkLength, records, recordsLength)) {
    extension.State = ExtensionChecked;
    TakeRecords(records, recordsLength, extension);
  }
  free(records);
}

}  // namespace

TBlockExtension ReadBlockExtension(FileHandle file, i32 blockStart, i32 blockLength, i64 fieldsEnd) {
  TBlockExtension extension;
  extension.State = NoExtension;
  extension.KeepOnFailure = 0;
  extension.KeepObsolete = 0;
  extension.Language = 0;
  extension.CodePage = 0;
  // The trailer is the block's last kExtensionTrailerLength bytes.
  i64 trailerAt = (i64)blockStart + blockLength - kExtensionTrailerLength;
  u8 trailer[kExtensionTrailerLength];
  bool trailerFound = blockLength >= kFixedPartLength + kExtensionMinLength &&
                      ReadAt(file, trailerAt, trailer, kExtensionTrailerLength) &&
                      memcmp(trailer + 8, kExtensionMark, kExtensionMarkLength) == 0;
  if (trailerFound) {
    extension.State = ExtensionDamaged;
    ReadChecked(file, blockStart, trailerAt, trailer, extension);
  } else if (MarkAt(file, fieldsEnd)) {
    extension.State = ExtensionDamaged;  // ours, but BlockLength or the trailer is damaged
  }
  return extension;
}
