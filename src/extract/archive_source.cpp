/*
 * Feeds the decoder the packed bytes of the reader's current entry. When a part of the archive
 * runs out it moves on to the next volume, and it deciphers encrypted data after reading.
 */
#include "extract/archive_source.h"

#include "archive/volumes.h"
#include "platform/file_io.h"

namespace {

bool EncryptedEntry(const TBlockHeader& header) { return header.IsFile() && header.Has(FlagEncrypted); }

}  // namespace

i32 ArchiveSource::ReadPacked(u8* buffer, i32 count) {
  TArchiveReader& r = reader_;
  // Encrypted data is read in whole cipher blocks, so a request may fetch more than count; the
  // value returned is still capped at count.
  i32 toRead = EncryptedEntry(r.Header) ? RoundUpToBlock(count) : count;
  i32 delivered = 0;
  u8* at = buffer;
  while (r.ErrorCode == 0 && toRead > 0 && r.DataLeft != 0) {
    i32 chunk = toRead;
    if (r.DataLeft < chunk) chunk = (i32)r.DataLeft;
    r.DataLeft -= chunk;
    i32 got = FileRead(r.ArchiveHandle, at, chunk);
    delivered += got;
    if (got < chunk) r.ErrorCode = kErrRead;
    // The position moves by the whole chunk even after a short read; ErrorCode then ends the loop.
    at += chunk;
    toRead -= chunk;
    if (r.DataLeft == 0) {
      if (!r.Header.Has(FlagNextVolume)) break;
      OpenNextVolume(r, false);
    }
  }
  // The header may now be the continuation's, in the next volume.
  if (EncryptedEntry(r.Header)) DecryptBuffer(r.Cipher, buffer, delivered);
  return delivered < count ? delivered : count;
}
