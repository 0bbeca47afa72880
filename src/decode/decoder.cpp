#include "decode/decoder.h"

#include <stdlib.h>
#include <string.h>

#include "common/crc32.h"
#include "decode/block_cipher.h"
#include "decode/mode_change.h"

namespace {

const i32 kStoredPiece = 4096;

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
  StoreToDictionary(d.Dict, buffer, total);
  return total;
}

// Method 1 has no other modes, but a mode-change code there still carries
// its mode's bits, which the stream goes on after.
i32 DecodePlainLz(TDecoder& d, u8* buffer, i32 size, const u8** inPlace) {
  bool modeChange = false;
  i32 n = LzDecodeTo(d.Lz, d.Bits, d.Dict, d.RemainingSize, buffer, size, modeChange, inPlace);
  if (modeChange) ReadModeChange(d.Bits, d.Modes.Request);
  return n;
}

}  // namespace

void BeginDecoding(TDecoder& d, i32 dictExponent) {
  d.Error = 0;
  d.RunDone = 0;
  d.FreshDictionary = 1;
  BeginBlockModes(d.Modes);
  TDictionary& dict = d.Dict;
  // A dictionary of the right size left by a run that was not ended is
  // cleared and used again; any other is released first.
  if (dict.Bytes && dictExponent == d.DictExponent && dictExponent >= 0 && dictExponent <= kMaxDictExponent) {
    memset(dict.Bytes, 0, (size_t)dict.Size);
    return;
  }
  free(dict.Bytes);
  dict.Bytes = nullptr;
  d.DictExponent = dictExponent;
  // Beyond 4 bits the size would overflow; such an exponent gets no dictionary.
  if (dictExponent < 0 || dictExponent > kMaxDictExponent) {
    dict.Size = dict.Mask = 0;
    d.Error = kErrNoMemory;
    return;
  }
  dict.Size = 1 << (kDictBaseBits + dictExponent);
  dict.Mask = dict.Size - 1;
  // Zeroed, so a damaged stream that copies from bytes never written gives the
  // same output every time instead of whatever the heap held before.
  dict.Bytes = (u8*)calloc((size_t)dict.Size, 1);
  if (!dict.Bytes) d.Error = kErrNoMemory;
}

void StartFile(TDecoder& d, u8 method, u64 origSize, PackedSource* source) {
  d.FileDone = 0;
  d.FileCrcReg = 0xFFFFFFFFu;
  d.Method = method;
  d.RemainingSize = (i64)origSize;
  d.Source = source;
  if (method == kMethodLz || method == kMethodLzModes) {
    StartBitInput(d.Bits, source);
    ResetBlockModes(d.Modes);
  }
  if (d.FreshDictionary) d.Dict.Pos = 0;
  StartLz(d.Lz);
  d.FreshDictionary = 0;
}

i32 DecodeChunk(TDecoder& d, u8* buffer, i32 size, const u8** bytes) {
  const u8* out = buffer;
  if (bytes) *bytes = buffer;
  if (!d.Dict.Bytes) return 0;  // BeginDecoding failed and has said so in Error
  i32 n = 0;
  switch (d.Method) {
    case kMethodStored: n = DecodeStored(d, buffer, size); break;
    case kMethodLz: n = DecodePlainLz(d, buffer, size, bytes ? &out : nullptr); break;
    case kMethodLzModes: n = DecodeBlocked(d.Modes, d.Lz, d.Bits, d.Dict, d.RemainingSize, buffer, size); break;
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
  free(d.Dict.Bytes);
  d.Dict.Bytes = nullptr;
  EndBlockModes(d.Modes);
}
