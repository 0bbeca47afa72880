#include "decode/decoder.h"

#include <stdlib.h>
#include <string.h>

#include "common/crc32.h"

namespace {

const i32 kStoredPiece = 4096;

// Encrypted data is read in whole 8-byte blocks.
i32 RoundUpToBlock(i32 n) { return (n + 7) & ~7; }

}  // namespace

void BeginDecoding(TDecoder& d, i32 dictExponent) {
  d.Error = 0;
  d.RunDone = 0;
  d.FreshDictionary = 1;
  BeginBlockModes(d.Modes);
  // A dictionary of the right size left by a run that was not ended is
  // cleared and used again; any other is released first.
  if (d.Dictionary && dictExponent == d.DictExponent && dictExponent >= 0 && dictExponent <= kMaxDictExponent) {
    memset(d.Dictionary, 0, (size_t)d.DictSize);
    return;
  }
  free(d.Dictionary);
  d.Dictionary = nullptr;
  d.DictExponent = dictExponent;
  // Beyond 4 bits the size would overflow; such an exponent gets no dictionary.
  if (dictExponent < 0 || dictExponent > kMaxDictExponent) {
    d.DictSize = d.DictMask = 0;
    d.Error = kErrNoMemory;
    return;
  }
  d.DictSize = 1 << (kDictBaseBits + dictExponent);
  d.DictMask = d.DictSize - 1;
  // Zeroed, so a damaged stream that copies from bytes never written gives the
  // same output every time instead of whatever the heap held before.
  d.Dictionary = (u8*)calloc((size_t)d.DictSize, 1);
  if (!d.Dictionary) d.Error = kErrNoMemory;
}

void StartFile(TDecoder& d, u8 method, u64 origSize, PackedSource* source) {
  d.FileDone = 0;
  d.FileCrcReg = 0xFFFFFFFFu;
  d.Method = method;
  d.RemainingSize = (i64)origSize;
  d.Source = source;
  if (method == kMethodLz || method == kMethodLzModes) {
    StartBitInput(d.Bits, source);
    d.SymbolsLeft = 0;
    ResetBlockModes(d.Modes);
  }
  if (d.FreshDictionary) d.DictPos = 0;
  d.RecentIndex = 0;
  for (i32 k = 0; k < 4; k++) d.RecentDist[k] = 0;
  d.FreshDictionary = 0;
}

i32 DecodeChunk(TDecoder& d, u8* buffer, i32 size, const u8** bytes) {
  const u8* out = buffer;
  if (bytes) *bytes = buffer;
  if (!d.Dictionary) return 0;  // BeginDecoding failed and has said so in Error
  i32 n = 0;
  switch (d.Method) {
    case kMethodStored: n = DecodeStored(d, buffer, size); break;
    case kMethodLz: n = LzDecodeTo(d, buffer, size, bytes ? &out : nullptr); break;
    case kMethodLzModes: n = DecodeBlocked(d, buffer, size); break;
    default: d.Error = kErrUnknownMethod; break;
  }
  if (bytes) *bytes = out;
  // The check value runs over the bytes while they are still in the cache.
  UpdateCrc(out, n, d.FileCrcReg);
  d.FileDone += (u64)n;
  d.RunDone += (u64)n;
  return n;
}

void EndDecoding(TDecoder& d) {
  free(d.Dictionary);
  d.Dictionary = nullptr;
  EndBlockModes(d.Modes);
}

void StoreToDictionary(TDecoder& d, const u8* buffer, i32 count) {
  while (count > 0) {
    i32 piece = d.DictSize - d.DictPos;
    if (piece > count) piece = count;
    memcpy(d.Dictionary + d.DictPos, buffer, (size_t)piece);
    d.DictPos = (d.DictPos + piece) & d.DictMask;
    buffer += piece;
    count -= piece;
  }
}

// The packed bytes go straight into the caller's buffer, which has room for
// the 7 bytes of block rounding past what is asked for.
i32 DecodeStored(TDecoder& d, u8* buffer, i32 size) {
  i32 want = RoundUpToBlock(size - 8);
  i32 total = 0;
  for (;;) {
    i64 chunk = want;
    if (d.RemainingSize < chunk) chunk = d.RemainingSize;
    if (chunk > kStoredPiece) chunk = kStoredPiece;
    i32 got = chunk > 0 && d.Source ? d.Source->ReadPacked(buffer + total, (i32)chunk) : 0;
    if (got <= 0) break;
    total += got;
    want -= got;
    d.RemainingSize -= got;
  }
  StoreToDictionary(d, buffer, total);
  return total;
}
