#include "archive/header_walk.h"

#include <string.h>

#include "archive/crc.h"
#include "common/charset.h"
#include "platform/file_io.h"

namespace {

const u64 kTopBit = (u64)1 << 63;

// Bytes by which WidenHeader will grow the header now in the buffer.
i32 WideningGrowth(const TBlockHeader& header) {
  if (!header.Has(FlagAddSize) || header.Has(FlagWideSizes)) return 0;
  return header.HeadType() == kTypeFile32 ? 8 : 4;
}

// A header whose fields do not lie inside its own bytes would make every reader
// of Header look at leftovers of the previous one, and a name that runs past
// them would be read beyond the buffer; sizes with the top bit set would turn
// into negative counts. Such a header is damaged and treated like one that
// fails its check. storedSize + growth is HeadSize after widening, unwrapped.
bool FieldsFit(const TBlockHeader& header, i32 storedSize, i32 growth) {
  i32 size = storedSize + growth;
  if (size < kHeadCommonSize - kHeadPrefixSize) return false;
  if (header.Has(FlagAddSize)) {
    if (size < kOrigSizeOffset - kHeadPrefixSize) return false;
    if (header.AddSize() & kTopBit) return false;
  }
  if (header.IsFile()) {
    if (size < kFileNameOffset - kHeadPrefixSize) return false;
    if (header.OrigSize() & kTopBit) return false;
    i32 end = kFileNameOffset + header.NameSize();
    if (end > kHeadPrefixSize + size || end > kHeaderBufferSize) return false;
  }
  return true;
}

// Runs the body bytes beyond the 4107 held ones through the register.
bool CheckOverflow(TArchiveReader& reader, i32 remaining, u32& reg) {
  while (remaining > 0) {
    i32 chunk = remaining < kScratchSize ? remaining : kScratchSize;
    if (FileRead(reader.ArchiveHandle, reader.HeaderScratch, chunk) < chunk) return false;
    UpdateCrc(reader.HeaderScratch, chunk, reg);
    remaining -= chunk;
  }
  return true;
}

}  // namespace

void SkipData(TArchiveReader& reader) {
  i64 pos = FileSeek(reader.ArchiveHandle, reader.DataLeft, SeekFromCurrent);
  reader.ArchivePos = pos < 0 ? -1 : (i32)(u32)pos;
  reader.BlockPos = pos;
  // Skipped data is no longer pending, so a second call (after the archive
  // ended) does not move again.
  if (pos >= 0) reader.DataLeft = 0;
}

HeaderStep ReadHeaderInFile(TArchiveReader& reader) {
  if (reader.ErrorCode != 0) return kWalkEnded;
  SkipData(reader);
  TBlockHeader& header = reader.Header;

  bool continues = header.Has(FlagNextVolume);
  if (!continues && AtArchiveEnd(reader, reader.BlockPos)) {
    // Cut at an entry boundary: only the announced end block tells.
    if (reader.End.EndBlockAnnounced) MarkDamaged(reader, kDamageCutShort);
    return kWalkEnded;
  }

  u8 prefix[kHeadPrefixSize];
  i32 got = FileRead(reader.ArchiveHandle, prefix, kHeadPrefixSize);
  if (got == 0 && header.IsFile() && continues) return kVolumeEnded;
  if (got < kHeadPrefixSize) {
    reader.ErrorCode = kErrRead;
    return kWalkEnded;
  }
  memcpy(header.Bytes, prefix, kHeadPrefixSize);

  i32 storedSize = header.HeadSize();
  i32 held = storedSize < kHeldBodyMax ? storedSize : kHeldBodyMax;
  if (FileRead(reader.ArchiveHandle, header.Bytes + kHeadPrefixSize, held) < held) {
    reader.ErrorCode = kErrRead;
    return kWalkEnded;
  }
  u32 reg = 0xFFFFFFFFu;
  UpdateCrc(header.Bytes + kHeadPrefixSize, held, reg);
  if (!CheckOverflow(reader, storedSize - held, reg)) {
    reader.ErrorCode = kErrRead;
    return kWalkEnded;
  }

  i32 growth = WideningGrowth(header);
  WidenHeader(header);
  if (!FieldsFit(header, storedSize, growth)) {
    reader.DataLeft = 0;
    MarkDamaged(reader, kDamageHeaderCheck);
    return kWalkEnded;
  }
  reader.DataLeft = header.Has(FlagAddSize) ? (i64)header.AddSize() : 0;
  if (header.IsFile() && header.NameSize() > 0) OemToAnsiBuffer(header.FileName(), header.NameSize());
  // Before the end of the archive a header that fails its check is damage:
  // ending the walk quietly there would install part of the package as if it
  // were all of it.
  if (header.HeadCrc() != (u16)reg) {
    MarkDamaged(reader, kDamageHeaderCheck);
    return kWalkEnded;
  }
  if (header.HeadType() == kTypeEnd && reader.End.EndBlockAnnounced) {
    EndBlockMatches(reader, reader.BlockPos);
    return kWalkEnded;
  }
  if (header.IsFile()) reader.End.EntriesWalked++;
  return kHeaderRead;
}

void WidenHeader(TBlockHeader& header) {
  if (!header.Has(FlagAddSize) || header.Has(FlagWideSizes)) return;
  u8* h = header.Bytes;
  // Moving a fixed count keeps the buffer's 4111 bytes; what is pushed past the end is dropped.
  memmove(h + kOrigSize32Offset + 4, h + kOrigSize32Offset, kHeaderBufferSize - kOrigSize32Offset - 4);
  memset(h + kOrigSize32Offset, 0, 4);
  PutLe16(h + kHeadSizeOffset, (u16)(header.HeadSize() + 4));
  if (header.HeadType() == kTypeFile32) {
    const i32 origHigh = kOrigSizeOffset + 4;
    memmove(h + origHigh + 4, h + origHigh, kHeaderBufferSize - origHigh - 4);
    memset(h + origHigh, 0, 4);
    h[kHeadTypeOffset] = kTypeFile;
    PutLe16(h + kHeadSizeOffset, (u16)(header.HeadSize() + 4));
  }
  PutLe16(h + kHeadFlagsOffset, (u16)(header.HeadFlags() | FlagWideSizes));
}
