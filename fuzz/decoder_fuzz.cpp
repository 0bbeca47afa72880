// The decoder over arbitrary packed data, in memory.
// Input: method (mod 3), dictionary exponent (mod 10), unpacked size (18 bits of 3 bytes,
// little-endian), then the packed bytes.
#include <stdlib.h>

#include "decode/decoder.h"

namespace {

TDecoder Decoder;
u8 Chunk[kChunkSize];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  if (size < 5) return 0;
  u8 method = data[0] % 3;
  u8 exponent = data[1] % 10;  // larger dictionaries decode alike, only slower to allocate
  u32 origSize = (data[2] | (data[3] << 8) | ((u32)data[4] << 16)) & 0x3FFFF;  // several chunks, quickly
  MemorySource source(data + 5, size - 5);

  BeginDecoding(Decoder, exponent);
  StartFile(Decoder, method, origSize, &source);
  u64 total = 0;
  for (;;) {
    i32 n = DecodeChunk(Decoder, Chunk, kChunkSize);
    if (n < 0 || n > kChunkSize) abort();
    total += (u64)n;
    if (n == 0 || Decoder.Error != 0) break;
  }
  if (total > origSize) abort();
  EndDecoding(Decoder);
  return 0;
}
