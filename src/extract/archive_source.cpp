#include "extract/archive_source.h"

#include "archive/archive_file.h"
#include "archive/error_code.h"
#include "archive/header_walk.h"
#include "archive/volumes.h"
#include "decode/cipher.h"
#include "platform/file_io.h"

namespace {

bool EncryptedEntry() { return Header.IsFile() && Header.Has(FlagEncrypted); }

}  // namespace

i32 ArchiveSource::ReadPacked(u8* buffer, i32 count) {
  i32 toRead = EncryptedEntry() ? RoundUpToBlock(count) : count;
  i32 delivered = 0;
  u8* at = buffer;
  while (ErrorCode == 0 && toRead > 0 && DataLeft != 0) {
    i32 chunk = toRead;
    if (DataLeft < chunk) chunk = (i32)DataLeft;
    DataLeft -= chunk;
    i32 got = FileRead(ArchiveHandle, at, chunk);
    delivered += got;
    if (got < chunk) ErrorCode = kErrRead;
    at += chunk;
    toRead -= chunk;
    if (DataLeft == 0) {
      if (!Header.Has(FlagNextVolume)) break;
      OpenNextVolume(false);
    }
  }
  if (EncryptedEntry()) DecryptBuffer(buffer, delivered);
  return delivered < count ? delivered : count;
}
