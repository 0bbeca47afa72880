#include "decode/bit_input.h"

#include <string.h>

namespace {

// Reverses the bytes of each 32-bit word, two words at a time where it can.
void TurnWords(u8* p, i32 words) {
  for (; words >= 2; words -= 2, p += 8) {
    u64 pair;
    memcpy(&pair, p, 8);
    pair = __builtin_bswap64(pair);
    pair = pair >> 32 | pair << 32;
    memcpy(p, &pair, 8);
  }
  if (words) {
    u32 word;
    memcpy(&word, p, 4);
    word = __builtin_bswap32(word);
    memcpy(p, &word, 4);
  }
}

// Moves the bytes not yet loaded to the front, asks the source for more and
// turns the new whole words into stream order. A word split by a short
// delivery waits for its other bytes; once the source has no more, the last
// word is completed with zeros and the padding follows.
void FillWindow(TBitInput& in) {
  i32 at = (i32)(in.Next - in.Window);
  i32 keep = in.FilledEnd - at;
  i32 ordered = in.OrderedEnd - at;
  memmove(in.Window, in.Window + at, (size_t)keep);
  i32 got = 0;
  if (in.Source) got = in.Source->ReadPacked(in.Window + keep, (kWindowSize - keep) & ~7);
  if (got <= 0) {
    got = 0;
    in.SourceDone = 1;
  }
  i32 filled = keep + got;
  i32 raw = filled - ordered;
  if (in.SourceDone) {
    memset(in.Window + filled, 0, 3);
    raw = (raw + 3) & ~3;
  }
  TurnWords(in.Window + ordered, raw / 4);
  in.OrderedEnd = ordered + (raw & ~3);
  in.FilledEnd = in.SourceDone ? in.OrderedEnd : filled;
  if (in.SourceDone) {
    memset(in.Window + in.OrderedEnd, 0, kWindowPad);
    in.OrderedEnd += kWindowPad;
    in.FilledEnd = in.OrderedEnd;
  }
  in.Next = in.Window;
  in.End = in.Window + in.OrderedEnd;
}

}  // namespace

void StartBitInput(TBitInput& in, PackedSource* source) {
  in.BitBuffer = 0;
  in.BitCount = 0;
  in.FilledEnd = in.OrderedEnd = 0;
  in.SourceDone = 0;
  in.Overrun = 0;
  in.Source = source;
  in.Next = in.End = in.Window;
  FillWindow(in);
}

void FillBits(TBitInput& in) {
  for (;;) {
    if (in.End - in.Next >= 8) {
      RefillFast(in.BitBuffer, in.BitCount, in.Next);
      return;
    }
    while (in.BitCount <= 56 && in.Next < in.End) {
      in.BitBuffer |= (u64)*in.Next++ << (56 - in.BitCount);
      in.BitCount += 8;
    }
    if (in.BitCount >= 56) return;
    if (in.SourceDone) {
      // Past the padding every bit reads as zero.
      in.Overrun = 1;
      in.BitCount = 63;
      return;
    }
    FillWindow(in);
  }
}

u32 ReadNumber(TBitInput& in, i32 k) {
  u32 v = ReadBits(in, k);
  while (ReadBits(in, 1) == 1) v += (u32)1 << k;
  return v;
}
