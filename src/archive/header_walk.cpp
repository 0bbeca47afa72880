#include "archive/header_walk.h"

#include <string.h>

#include "archive/archive_end.h"
#include "archive/archive_file.h"
#include "archive/crc.h"
#include "archive/error_code.h"
#include "archive/volumes.h"
#include "platform/charset.h"
#include "platform/file_io.h"

TBlockHeader Header;
u8 HeaderScratch[kScratchSize];
i64 DataLeft;
i64 BlockPos;

namespace {

const u64 kTopBit = (u64)1 << 63;

// Bytes by which WidenHeader will grow the header now in the buffer.
i32 WideningGrowth() {
  if (!Header.Has(FlagAddSize) || Header.Has(FlagWideSizes)) return 0;
  return Header.HeadType() == kTypeFile32 ? 8 : 4;
}

// A header whose fields do not lie inside its own bytes would make every reader
// of Header look at leftovers of the previous one, and a name that runs past
// them would be read beyond the buffer; sizes with the top bit set would turn
// into negative counts. Such a header is damaged and treated like one that
// fails its check. storedSize + growth is HeadSize after widening, unwrapped.
bool FieldsFit(i32 storedSize, i32 growth) {
  i32 size = storedSize + growth;
  if (size < kHeadCommonSize - kHeadPrefixSize) return false;
  if (Header.Has(FlagAddSize)) {
    if (size < kOrigSizeOffset - kHeadPrefixSize) return false;
    if (Header.AddSize() & kTopBit) return false;
  }
  if (Header.IsFile()) {
    if (size < kFileNameOffset - kHeadPrefixSize) return false;
    if (Header.OrigSize() & kTopBit) return false;
    i32 end = kFileNameOffset + Header.NameSize();
    if (end > kHeadPrefixSize + size || end > kHeaderBufferSize) return false;
  }
  return true;
}

// Runs the body bytes beyond the 4107 held ones through the register.
bool CheckOverflow(i32 remaining, u32& reg) {
  while (remaining > 0) {
    i32 chunk = remaining < kScratchSize ? remaining : kScratchSize;
    if (FileRead(ArchiveHandle, HeaderScratch, chunk) < chunk) return false;
    UpdateCrc(HeaderScratch, chunk, reg);
    remaining -= chunk;
  }
  return true;
}

}  // namespace

void SkipData() {
  i64 pos = FileSeek(ArchiveHandle, DataLeft, SeekFromCurrent);
  ArchivePos = pos < 0 ? -1 : (i32)(u32)pos;
  BlockPos = pos;
  // Skipped data is no longer pending, so a second call (after the archive
  // ended) does not move again.
  if (pos >= 0) DataLeft = 0;
}

bool ReadHeader() {
  if (ErrorCode != 0) return false;
  SkipData();

  bool continues = Header.Has(FlagNextVolume);
  if (!continues && AtArchiveEnd(BlockPos)) {
    // Cut at an entry boundary: only the announced end block tells.
    if (EndBlockAnnounced) MarkDamaged(kDamageCutShort);
    return false;
  }

  u8 prefix[kHeadPrefixSize];
  i32 got = FileRead(ArchiveHandle, prefix, kHeadPrefixSize);
  if (got == 0 && Header.IsFile() && continues) return OpenNextVolume(true);
  if (got < kHeadPrefixSize) {
    ErrorCode = kErrRead;
    return false;
  }
  memcpy(Header.Bytes, prefix, kHeadPrefixSize);

  i32 storedSize = Header.HeadSize();
  i32 held = storedSize < kHeldBodyMax ? storedSize : kHeldBodyMax;
  if (FileRead(ArchiveHandle, Header.Bytes + kHeadPrefixSize, held) < held) {
    ErrorCode = kErrRead;
    return false;
  }
  u32 reg = 0xFFFFFFFFu;
  UpdateCrc(Header.Bytes + kHeadPrefixSize, held, reg);
  if (!CheckOverflow(storedSize - held, reg)) {
    ErrorCode = kErrRead;
    return false;
  }

  i32 growth = WideningGrowth();
  WidenHeader();
  if (!FieldsFit(storedSize, growth)) {
    DataLeft = 0;
    MarkDamaged(kDamageHeaderCheck);
    return false;
  }
  DataLeft = Header.Has(FlagAddSize) ? (i64)Header.AddSize() : 0;
  if (Header.IsFile() && Header.NameSize() > 0) OemToAnsiBuffer(Header.FileName(), Header.NameSize());
  // Before the end of the archive a header that fails its check is damage:
  // ending the walk quietly there would install part of the package as if it
  // were all of it.
  if (Header.HeadCrc() != (u16)reg) {
    MarkDamaged(kDamageHeaderCheck);
    return false;
  }
  if (Header.HeadType() == kTypeEnd && EndBlockAnnounced) {
    EndBlockMatches(BlockPos);
    return false;
  }
  if (Header.IsFile()) EntriesWalked++;
  return true;
}

void WidenHeader() {
  if (!Header.Has(FlagAddSize) || Header.Has(FlagWideSizes)) return;
  u8* h = Header.Bytes;
  // Moving a fixed count keeps the buffer's 4111 bytes; what is pushed past the end is dropped.
  memmove(h + kOrigSize32Offset + 4, h + kOrigSize32Offset, kHeaderBufferSize - kOrigSize32Offset - 4);
  memset(h + kOrigSize32Offset, 0, 4);
  PutLe16(h + kHeadSizeOffset, (u16)(Header.HeadSize() + 4));
  if (Header.HeadType() == kTypeFile32) {
    const i32 origHigh = kOrigSizeOffset + 4;
    memmove(h + origHigh + 4, h + origHigh, kHeaderBufferSize - origHigh - 4);
    memset(h + origHigh, 0, 4);
    h[kHeadTypeOffset] = kTypeFile;
    PutLe16(h + kHeadSizeOffset, (u16)(Header.HeadSize() + 4));
  }
  PutLe16(h + kHeadFlagsOffset, (u16)(Header.HeadFlags() | FlagWideSizes));
}
