/*
 * Decides where an archive's bytes stop and whether a walk reached them. NoteArchiveFile sets the
 * end from the file size, or from the start of a signed PE file's certificate table.
 * NoteMainHeader then reads the main header's extras. The header walk asks AtArchiveEnd at each
 * header start and checks an end block with EndBlockMatches; both record damage through
 * MarkDamaged.
 */
#include "archive/archive_end.h"

#include <string.h>

#include "archive/archive_reader.h"

namespace {

const u16 kPe32Magic = 0x10B;
const u16 kPe32PlusMagic = 0x20B;
const i32 kSecurityDirectory = 4;
// A certificate table starts on an 8-byte boundary; signing tools fill the gap with zeros.
const i32 kCertificateAlignment = 8;

bool ReadAt(FileHandle file, i64 offset, void* buffer, i32 count) {
  return FileSeek(file, offset, SeekFromStart) == offset && FileRead(file, buffer, count) == count;
}

bool LocateCertificateTable(FileHandle file, i64 fileSize, i64& offset, i64& size) {
  u8 dos[64];
  if (!ReadAt(file, 0, dos, sizeof dos) || dos[0] != 'M' || dos[1] != 'Z') return false;
  // Offset 0x3C of the DOS header holds the file offset of the PE header.
  i64 pe = GetLe32(dos + 0x3C);
  // Signature, file header, and the optional header up to the end of the
  // security entry of the wider (PE32+) layout.
  u8 head[24 + 152];
  if (pe <= 0 || pe + (i64)sizeof head > fileSize || !ReadAt(file, pe, head, sizeof head)) return false;
  if (memcmp(head, "PE\0\0", 4) != 0) return false;
  u16 optionalSize = GetLe16(head + 20);
  const u8* optional = head + 24;
  u16 magic = GetLe16(optional);
  // The data-directory count sits at 92 in the PE32 optional header and at 108 in PE32+, with the
  // directories right after it; any other magic is refused.
  i32 countAt = magic == kPe32Magic ? 92 : magic == kPe32PlusMagic ? 108 : -1;
  if (countAt < 0) return false;
  i32 directories = countAt + 4;
  i32 entryAt = directories + kSecurityDirectory * 8;
  // The security entry must lie inside both the declared optional header and the bytes read, and
  // the directory count must reach past index 4.
  if (optionalSize < entryAt + 8 || 24 + entryAt + 8 > (i32)sizeof head || GetLe32(optional + countAt) <= (u32)kSecurityDirectory) return false;
  offset = GetLe32(optional + entryAt);
  size = GetLe32(optional + entryAt + 4);
  return offset > 0 && size > 0 && offset + size <= fileSize;
}

}  // namespace

bool FindCertificateTable(FileHandle file, i64& offset, i64& size) {
  // The caller's position is saved and restored, falling back to 0 when it could not be read, so
  // callers keep their place.
  i64 back = FileSeek(file, 0, SeekFromCurrent);
  i64 fileSize = FileSize(file);
  bool found = fileSize > 0 && LocateCertificateTable(file, fileSize, offset, size);
  FileSeek(file, back < 0 ? 0 : back, SeekFromStart);
  return found;
}

void NoteArchiveFile(TArchiveReader& reader) {
  TArchiveEnd& end = reader.End;
  // Without a certificate table the archive runs to the end of the file; with one, ArchiveEnd
  // moves to the table's start below.
  end.ArchiveEnd = FileSize(reader.ArchiveHandle);
  end.CertificateStart = -1;
  end.CertificateSize = 0;
  end.EndBlockAnnounced = 0;
  end.EntriesWalked = 0;
  end.ArchiveDamage = kDamageNone;
  i64 offset, size;
  if (FindCertificateTable(reader.ArchiveHandle, offset, size)) {
    end.CertificateStart = offset;
    end.CertificateSize = size;
    end.ArchiveEnd = offset;
  }
}

void NoteMainHeader(TArchiveReader& reader) {
  const TBlockHeader& header = reader.Header;
  TArchiveEnd& end = reader.End;
  end.EndBlockAnnounced = 0;
  end.VolumeNumber = end.VolumeCount = 0;
  end.HasNextVolumeHash = 0;
  end.EntriesWalked = 0;
  end.ArchiveDamage = kDamageNone;
  i32 size = header.HeadSize() + kHeadPrefixSize;
  if (size < kMainHeaderWithExtrasSize || memcmp(header.Bytes + kExtrasTagOffset, kExtrasTag, kExtrasTagSize) != 0)
    return;
  u16 extras = GetLe16(header.Bytes + kExtrasFlagsOffset);
  end.EndBlockAnnounced = (extras & ExtraEndBlock) != 0;
  // Each optional field is taken only when its flag is set and the header is long enough to hold
  // it, so a short header leaves zeros.
  if ((extras & ExtraVolumeNumber) && size >= kMainHeaderWithVolumeSize) {
    end.VolumeNumber = GetLe16(header.Bytes + kExtrasVolumeOffset);
    end.VolumeCount = GetLe16(header.Bytes + kExtrasVolumeOffset + 2);
  }
  if ((extras & ExtraNextVolumeHash) && size >= kMainHeaderWithHashSize) {
    end.HasNextVolumeHash = 1;
    memcpy(end.NextVolumeHash, header.Bytes + kExtrasNextHashOffset, sizeof end.NextVolumeHash);
  }
}

bool AtArchiveEnd(TArchiveReader& reader, i64 pos) {
  const TArchiveEnd& end = reader.End;
  if (pos == end.ArchiveEnd) return true;
  // Only a gap of 1 to 7 bytes before a certificate table can be alignment padding; for example,
  // pos 1000 with the table at 1005 reads 5 bytes, which must all be zero.
  i64 gap = end.ArchiveEnd - pos;
  if (end.CertificateStart < 0 || gap <= 0 || gap >= kCertificateAlignment) return false;
  u8 padding[kCertificateAlignment];
  bool zeros = FileRead(reader.ArchiveHandle, padding, (i32)gap) == (i32)gap;
  for (i32 i = 0; zeros && i < gap; i++) zeros = padding[i] == 0;
  FileSeek(reader.ArchiveHandle, pos, SeekFromStart);
  return zeros;
}

void MarkDamaged(TArchiveReader& reader, u8 reason) {
  reader.End.ArchiveDamage = reason;
  reader.ErrorCode = kErrRead;
}

bool EndBlockMatches(TArchiveReader& reader, i64 pos) {
  const TBlockHeader& header = reader.Header;
  // The end block must be long enough and must record exactly the entries walked and the distance
  // from the main header's start to pos; MainHeaderPos is read as unsigned 32 bits.
  bool fits = header.HeadSize() + kHeadPrefixSize >= kEndBlockSize &&
              GetLe32(header.Bytes + kEndEntryCountOffset) == reader.End.EntriesWalked &&
              GetLe64(header.Bytes + kEndArchiveSizeOffset) == (u64)(pos - (i64)(u32)reader.MainHeaderPos);
  if (!fits) MarkDamaged(reader, kDamageEndMismatch);
  return fits;
}
