// The compressed data of an entry as one bit stream: packed bytes taken as
// 32-bit little-endian words, each word consumed from bit 31 down to bit 0.
//
// The window holds the packed bytes the source delivered, each whole word
// turned around into stream order, so the stream is plain most-significant-
// bit-first bytes there and up to 8 of them load in one read. BitBuffer holds
// the next bits from bit 63 down; below its BitCount valid bits it holds
// either zeros or the very stream bits that come next, so a refill may OR the
// same bytes in again.
#pragma once
#include "common/types.h"
#include "decode/packed_source.h"

// Packed bytes asked for at a time (16 KB, whole cipher blocks).
const i32 kWindowSize = 16384;
// Zero bytes read after the entry's packed data ends. Reading beyond them
// marks the input overrun: nothing a stream says can lie there.
const i32 kWindowPad = 64;

struct TBitInput {
  u64 BitBuffer;
  i32 BitCount;     // valid bits at the top of BitBuffer, 0..63
  const u8* Next;   // next window byte to load
  const u8* End;    // end of the window bytes in stream order
  i32 FilledEnd;    // window bytes the source delivered (and padding)
  i32 OrderedEnd;   // of those, the bytes already in stream order (whole words)
  u8 SourceDone;
  u8 Overrun;
  PackedSource* Source;
  // Room for a request of kWindowSize bytes, its rounding to a cipher block
  // and the padding.
  alignas(8) u8 Window[kWindowSize + 8 + kWindowPad];
};

void StartBitInput(TBitInput& in, PackedSource* source);
// Brings BitCount to 56 or more (zeros past the end of the packed data).
void FillBits(TBitInput& in);

inline u64 LoadBe64(const u8* p) {
  return ((u64)p[0] << 56) | ((u64)p[1] << 48) | ((u64)p[2] << 40) | ((u64)p[3] << 32) |
         ((u64)p[4] << 24) | ((u64)p[5] << 16) | ((u64)p[6] << 8) | (u64)p[7];
}

// Needs 8 window bytes left; afterwards BitCount is 56..63.
inline void RefillFast(u64& bits, i32& count, const u8*& next) {
  bits |= LoadBe64(next) >> count;
  next += (63 - count) >> 3;
  count |= 56;
}

inline void EnsureBits(TBitInput& in, i32 n) {
  if (in.BitCount < n) FillBits(in);
}
// The next n bits (1..32), most significant first; EnsureBits(n) first.
inline u32 PeekBits(const TBitInput& in, i32 n) { return (u32)(in.BitBuffer >> (64 - n)); }
inline void SkipBits(TBitInput& in, i32 n) {
  in.BitBuffer <<= n;
  in.BitCount -= n;
}
// The next n bits (0..32), consumed.
inline u32 ReadBits(TBitInput& in, i32 n) {
  if (n == 0) return 0;
  EnsureBits(in, n);
  u32 v = PeekBits(in, n);
  SkipBits(in, n);
  return v;
}
// k bits, then one more 2^k for every 1 bit up to the first 0 bit.
u32 ReadNumber(TBitInput& in, i32 k);
