// The bit input as the sound and picture loops read it: its hot fields in
// locals for the length of a call, since the output bytes written in between
// could alias them and would make the compiler reload them. Refills happen
// exactly where EnsureBits would make them, so a damaged stream overruns its
// end at the same symbol as through TBitInput itself. Anything else that
// reads bits (new tables, a mode change) goes through TBitInput between
// Save and Load.
#pragma once
#include "common/types.h"
#include "decode/bit_input.h"

struct TModeBits {
  TBitInput& In;
  u64 Bits;
  i32 Count;
  const u8* Next;
  const u8* End;
  u8 Overrun;

  explicit TModeBits(TBitInput& in) : In(in) { Load(); }
  void Load() {
    Bits = In.BitBuffer;
    Count = In.BitCount;
    Next = In.Next;
    End = In.End;
    Overrun = In.Overrun;
  }
  void Save() {
    In.BitBuffer = Bits;
    In.BitCount = Count;
    In.Next = Next;
  }
  void Refill() {
    if (End - Next >= 8)
      RefillFast(Bits, Count, Next);
    else
      RefillNearTheEnd();
  }
  // Out of line: the loops inline Refill at every read.
  __attribute__((noinline)) void RefillNearTheEnd() {
    Save();
    FillBits(In);
    Load();
  }
  void Ensure(i32 n) {
    if (Count < n) Refill();
  }
  void Skip(i32 n) {
    Bits <<= n;
    Count -= n;
  }
  // As ReadNumber: k bits (0..8), then 2^k more for every 1 bit up to the
  // first 0 bit, the ones counted a buffer at a time.
  __attribute__((always_inline)) u32 Number(i32 k) {
    u32 v = 0;
    if (k > 0) {
      Ensure(k);
      v = (u32)(Bits >> (64 - k));
      Skip(k);
    }
    for (;;) {
      Ensure(1);
      u64 zeros = ~Bits;
      i32 ones = zeros ? __builtin_clzll(zeros) : 64;
      if (ones < Count) {
        v += (u32)ones << k;
        Skip(ones + 1);
        return v;
      }
      v += (u32)Count << k;
      Skip(Count);
    }
  }
};
