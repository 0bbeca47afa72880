#include "decode/bit_input.h"

#include "archive/archive_file.h"
#include "archive/error_code.h"
#include "archive/header_walk.h"
#include "archive/volumes.h"
#include "decode/cipher.h"
#include "platform/file_io.h"

alignas(8) u8 BitBuffer[kBitBufferSize];
i32 WordIndex;
i32 BitPos;
u32 BitWindow;

namespace {

bool EncryptedEntry() { return Header.IsFile() && Header.Has(FlagEncrypted); }

void LoadWindow() {
  BitWindow = BitWord(WordIndex) << BitPos;
  if (BitPos > 0) BitWindow |= BitWord(WordIndex + 1) >> (32 - BitPos);
}

}  // namespace

i32 ReadPacked(u8* buffer, i32 count) {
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

void StartBitInput() {
  ReadPacked(BitBuffer, kBitBufferSize);
  WordIndex = 0;
  BitPos = 0;
  BitWindow = BitWord(0);
}

void SkipBits(i32 n) {
  BitPos += n;
  WordIndex += BitPos >> 5;
  BitPos &= 31;
  if (WordIndex == kRefillWord) RefillBits();
  LoadWindow();
}

void RefillBits() {
  WordIndex -= kRefillWord;
  for (i32 i = 0; i < 8; i++) BitBuffer[i] = BitBuffer[4 * kRefillWord + i];
  ReadPacked(BitBuffer + 8, kBitBufferSize - 8);
}

u32 ReadBits(i32 n) {
  u32 v = n > 0 ? BitWindow >> (32 - n) : 0;
  SkipBits(n);
  return v;
}

u32 ReadNumber(i32 k) {
  u32 v = ReadBits(k);
  while (ReadBits(1) == 1) v += (u32)1 << k;
  return v;
}
