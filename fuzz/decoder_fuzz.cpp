// The decoder over arbitrary packed data, in memory.
// Input: method (mod 3), dictionary exponent (mod 4: small dictionaries wrap
// often), unpacked size (13 bits of 2 bytes, little-endian), the chunk size
// asked for (260 + 64 * (byte mod 252)), then the packed bytes. Small sizes
// keep a run short while still crossing steps, chunks and dictionary ends.
#include <stdlib.h>

#include "decode/decoder.h"

namespace {

// One decoder per dictionary size, so that a run reuses the dictionary of
// its size (cleared) instead of allocating one: the allocation stays exactly
// as large as the run's dictionary, for the address checks.
TDecoder Decoders[4];
u8 Chunk[kChunkSize];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  if (size < 5) return 0;
  u8 method = data[0] % 3;
  u8 exponent = data[1] % 4;
  u32 origSize = (data[2] | (data[3] << 8)) & 0x1FFF;
  i32 chunkSize = 260 + 64 * (data[4] % 252);  // at most kChunkSize
  MemorySource source(data + 5, size - 5);

  TDecoder& Decoder = Decoders[exponent];
  BeginDecoding(Decoder, exponent);
  StartFile(Decoder, method, origSize, &source);
  u64 total = 0;
  for (;;) {
    i32 n = DecodeChunk(Decoder, Chunk, chunkSize);
    if (n < 0 || n > chunkSize) abort();
    total += (u64)n;
    if (n == 0 || Decoder.Error != 0) break;
  }
  if (total > origSize) abort();
  // The dictionary stays for the next input (BeginDecoding clears it), as it
  // would between the entries of a run.
  return 0;
}
