#include "decode/decoder.h"

#include <stdlib.h>
#include <string.h>

#include "archive/crc.h"
#include "archive/error_code.h"
#include "archive/header_walk.h"
#include "decode/bit_input.h"
#include "decode/block_modes.h"
#include "decode/cipher.h"
#include "decode/lz_decoder.h"
#include "extract/progress.h"

i32 DictExponent;
u8* Dictionary;
i32 DictSize, DictMask;
i32 DictPos;
u8 FreshDictionary;
u64 RunDone;

i64 RemainingSize;
u32 FileCrcReg;
u64 FileDone;

i32 BitLengths[256];
i32 ZigzagBits[256];
i32 AbsBits[257];

namespace {

const i32 kStoredPiece = 4096;

void BuildBitTables() {
  for (i32 i = 0; i < 256; i++) {
    i32 bits = 0;
    for (i32 v = i; v > 0; v >>= 1) bits++;
    BitLengths[i] = bits;
  }
  for (i32 i = 0; i <= 128; i++) AbsBits[i] = AbsBits[256 - i] = BitLengths[i];
  for (i32 b = 0; b < 256; b++) {
    i32 v = (i8)(u8)b;
    ZigzagBits[b] = v >= 0 ? BitLengths[2 * v] : BitLengths[-2 * v - 1];
  }
}

}  // namespace

void BeginDecoding() {
  ErrorCode = 0;
  RunDone = 0;
  FreshDictionary = 1;
  free(Dictionary);  // a run that was not ended must not leak its dictionary
  Dictionary = nullptr;
  // Beyond 4 bits the size would overflow; such an exponent gets no dictionary.
  if (DictExponent < 0 || DictExponent > kMaxDictExponent) {
    DictSize = DictMask = 0;
    ErrorCode = kErrNoMemory;
  } else {
    DictSize = 1 << (10 + DictExponent);
    DictMask = DictSize - 1;
    // Zeroed, so a damaged stream that copies from bytes never written gives the
    // same output every time instead of whatever the heap held before.
    Dictionary = (u8*)calloc((size_t)DictSize, 1);
    if (!Dictionary) ErrorCode = kErrNoMemory;
  }
  BuildBitTables();
}

void StartFile() {
  FileDone = 0;
  UpdateProgress();
  ResetCipher();
  FileCrcReg = 0xFFFFFFFFu;
  RemainingSize = (i64)Header.OrigSize();
  u8 method = Header.Method();
  if (method == 1 || method == 2) {
    StartBitInput();
    SymbolsLeft = 0;
    ResetBlockModes();
  }
  if (FreshDictionary) DictPos = 0;
  RecentIndex = 0;
  for (i32 k = 0; k < 4; k++) RecentDist[k] = 0;
  FreshDictionary = 0;
}

i32 DecodeChunk(u8* buffer, i32 size) {
  i32 n = 0;
  if (!Dictionary) return 0;  // BeginDecoding failed and has said so in ErrorCode
  switch (Header.Method()) {
    case 0: n = DecodeStored(buffer, size); break;
    case 1: n = LzDecodeTo(buffer, size); break;
    case 2: n = DecodeBlocked(buffer, size); break;
    default: ErrorCode = kErrUnknownMethod; break;
  }
  UpdateCrc(buffer, n, FileCrcReg);
  FileDone += (u64)n;
  RunDone += (u64)n;
  UpdateProgress();
  return n;
}

void EndDecoding() {
  free(Dictionary);
  Dictionary = nullptr;
  ReleaseBlockModes();
}

void StoreToDictionary(const u8* buffer, i32 count) {
  while (count > 0) {
    i32 piece = DictSize - DictPos;
    if (piece > count) piece = count;
    memcpy(Dictionary + DictPos, buffer, (size_t)piece);
    DictPos = (DictPos + piece) & DictMask;
    buffer += piece;
    count -= piece;
  }
}

i32 DecodeStored(u8* buffer, i32 size) {
  i32 want = RoundUpToBlock(size - 8);
  i32 total = 0;
  for (;;) {
    i64 chunk = want;
    if (RemainingSize < chunk) chunk = RemainingSize;
    if (chunk > kStoredPiece) chunk = kStoredPiece;
    i32 got = ReadPacked(BitBuffer, (i32)chunk);
    if (got <= 0) break;
    memcpy(buffer + total, BitBuffer, (size_t)got);
    total += got;
    want -= got;
    RemainingSize -= got;
  }
  StoreToDictionary(buffer, total);
  return total;
}
