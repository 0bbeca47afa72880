// The decoder over arbitrary packed data, in memory.
// Input: method (mod 3), dictionary exponent (mod 2: 1 or 2 KB), unpacked
// size (11 bits of 2 bytes, little-endian), the chunk size asked for
// (260 + 64 * (byte mod 252)), then the packed bytes.
//
// What a run costs is what keeps the rate up, so every run stays small while
// still crossing steps, chunks and dictionary ends: 2 KB of output wraps the
// 1 KB dictionary and runs to the end of the 2 KB one, and the sound
// predictor fades its sums (every 256 bytes of a channel) in it. A run asks
// for at most 32 steps: with the smallest chunks (steps of one byte) the size
// is cut to 32 bytes, since a step boundary does the same after 32 steps as
// after 2,000, which cost a hundred times more.
#include <stdlib.h>

#include "decode/decoder.h"

namespace {

const u32 kMaxSteps = 32;

// One decoder per dictionary size, so that a run reuses the dictionary of
// its size (cleared) instead of allocating one: the allocation stays exactly
// as large as the run's dictionary, for the address checks.
TDecoder Decoders[2];
u8 Chunk[kChunkSize];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  if (size < 5) return 0;
  u8 method = data[0] % 3;
  u8 exponent = data[1] % 2;
  u32 origSize = (data[2] | (data[3] << 8)) & 0x7FF;
  i32 chunkSize = 260 + 64 * (data[4] % 252);  // at most kChunkSize
  u32 step = (u32)(chunkSize - kMatchMargin);
  if (origSize > kMaxSteps * step) origSize = kMaxSteps * step;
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
