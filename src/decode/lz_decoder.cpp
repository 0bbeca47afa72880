#include "decode/lz_decoder.h"

#include <string.h>

#include "decode/bit_input.h"
#include "decode/block_modes.h"
#include "decode/decoder.h"
#include "decode/huffman.h"

u16 MainTable[1 << kLzTableBits];
u16 MainWidths[kMainSymbols + 1];
u16 LengthTable[1 << kLzTableBits];
u16 LengthWidths[kLengthSymbols + 1];

i32 RecentDist[4];
i32 RecentIndex;
i32 SymbolsLeft;
i32 Produced, ProduceLimit;

namespace {

const i32 kLzTableShift = 64 - kLzTableBits;

// Symbol and code width in one entry, so that a symbol costs one lookup.
const i32 kWidthShift = 9;  // symbols need 9 bits, widths the remaining 7
const u16 kSymbolMask = (1 << kWidthShift) - 1;
u16 MainFast[1 << kLzTableBits];
u16 LengthFast[1 << kLzTableBits];

void MergeWidths(const u16* table, const u16* widths, u16* fast) {
  for (i32 i = 0; i < (1 << kLzTableBits); i++)
    fast[i] = (u16)(table[i] | widths[table[i]] << kWidthShift);
}

// The bit input's state, held in registers for the length of a decoding step
// and written back before anything else reads bits. The next bits stand at
// the top of a 64-bit accumulator, which always holds at least 32 of them;
// words are loaded one at a time as it runs low.
struct LocalBits {
  u64 acc;
  i32 avail;  // bits of acc still unread, 32..64
  i32 next;   // word to load next

  void Load() {
    acc = (((u64)BitWord(WordIndex) << 32) | BitWord(WordIndex + 1)) << BitPos;
    avail = 64 - BitPos;
    next = WordIndex + 2;
  }
  // The shared state moves its last two words to the front once the next bit
  // lies in the first of them; that has to have happened before anyone else
  // reads it.
  void Store() {
    i32 consumed = next * 32 - avail;
    WordIndex = consumed >> 5;
    BitPos = consumed & 31;
    if (WordIndex >= kRefillWord) {
      RefillBits();
      next -= kRefillWord;
    }
    BitWindow = (u32)(acc >> 32);
  }
  u32 Peek(i32 n) const { return (u32)(acc >> (64 - n)); }
  void Skip(i32 n) {
    acc <<= n;
    avail -= n;
    if (avail < 32) {
      // The words past the refill point keep their contents when they move
      // to the front, so the move can wait until a word beyond them is due.
      if (next == kBitBufferWords) {
        RefillBits();
        next -= kRefillWord;
      }
      acc |= (u64)BitWord(next) << (32 - avail);
      next += 1;
      avail += 32;
    }
  }
  u32 Take(i32 n) {
    u32 v = Peek(n);
    Skip(n);
    return v;
  }
};

inline void Copy8(u8* dst, const u8* src) {
  u64 w;
  memcpy(&w, src, 8);
  memcpy(dst, &w, 8);
}
inline void Copy4(u8* dst, const u8* src) {
  u32 w;
  memcpy(&w, src, 4);
  memcpy(dst, &w, 4);
}

// A match copied in words gives the same bytes as one copied byte by byte,
// as long as no word reads bytes that a later word of the same match writes.
// With the source at least 8 bytes behind, every byte a word reads is either
// untouched by the match or already final, so even overlapping words (the
// tail, or two halves of a short match) are safe.
inline void CopyUnwrapped(u8* dst, const u8* src, i32 length) {
  if (src < dst && dst - src >= 8) {
    if (length >= 8) {
      i32 done = 0;
      do {
        Copy8(dst + done, src + done);
        done += 8;
      } while (done + 8 <= length);
      if (done < length) Copy8(dst + length - 8, src + length - 8);
    } else if (length >= 4) {
      Copy4(dst, src);
      Copy4(dst + length - 4, src + length - 4);
    } else {
      for (i32 k = 0; k < length; k++) dst[k] = src[k];
    }
    return;
  }
  if (src + 1 == dst) {
    memset(dst, *src, (size_t)length);
    return;
  }
  if (src > dst) {  // reading ahead of the writes: forward words without the overlapping tail
    while (length >= 8) {
      Copy8(dst, src);
      src += 8;
      dst += 8;
      length -= 8;
    }
  }
  while (length-- > 0) *dst++ = *src++;
}

}  // namespace

bool ReadLzTables() {
  if (!ReadWidths(kLzTableBits, MainTable, MainWidths, kMainSymbols)) return false;
  if (!ReadWidths(kLzTableBits, LengthTable, LengthWidths, kLengthSymbols)) return false;
  SymbolsLeft = (i32)ReadBits(15);
  MergeWidths(MainTable, MainWidths, MainFast);
  MergeWidths(LengthTable, LengthWidths, LengthFast);
  return true;
}

void PutLiteral(u8 byte) {
  Dictionary[DictPos] = byte;
  Produced += 1;
  DictPos = (DictPos + 1) & DictMask;
}

void CopyMatch(i32 distance, i32 length) {
  Produced += length;
  i32 src = (DictPos - distance) & DictMask;
  i32 dst = DictPos;
  if (src < DictSize - kMatchMargin && dst < DictSize - kMatchMargin) {
    CopyUnwrapped(Dictionary + dst, Dictionary + src, length);
    DictPos = dst + length;
  } else {
    for (i32 k = 0; k < length; k++) {
      Dictionary[dst] = Dictionary[src];
      dst = (dst + 1) & DictMask;
      src = (src + 1) & DictMask;
    }
    DictPos = dst;
  }
}

// The step keeps the bit input, the dictionary position, the produced count
// and the symbols left in the block in locals and writes them back before
// anything else looks at them.
void DecodeLz() {
  if (Produced >= ProduceLimit) return;
  LocalBits bits;
  bits.Load();
  u8* const dict = Dictionary;
  const i32 mask = DictMask;
  const i32 unwrapped = DictSize - kMatchMargin;
  const i32 limit = ProduceLimit;
  i32 pos = DictPos;
  i32 produced = Produced;
  i32 left = SymbolsLeft;
  for (;;) {
    if (left == 0) {
      bits.Store();
      Produced = produced;
      bool ok = ReadLzTables();
      produced = Produced;  // a failed table ends the step through Produced
      left = SymbolsLeft;
      bits.Load();
      if (!ok) break;
    }
    u32 entry = MainFast[bits.acc >> kLzTableShift];
    u32 s = entry & kSymbolMask;
    bits.Skip((i32)(entry >> kWidthShift));
    // A block whose count is 0 runs below zero and never meets 0 again: its
    // tables serve to the end of the entry. Wrapping keeps that defined.
    left = (i32)((u32)left - 1);

    if (s < 256) {
      dict[pos] = (u8)s;
      pos = (pos + 1) & mask;
      if (++produced >= limit) break;
      continue;
    }
    if (s == (u32)kSymModeChange) {
      bits.Store();
      SymbolsLeft = left;
      ReadModeChange();
      DictPos = pos;
      Produced = produced;
      return;
    }

    i32 v, base;
    if (s >= (u32)kSymNewDist) {
      i32 b = (i32)s - kSymNewDist;
      v = b <= 1 ? b : (1 << (b - 1)) + (i32)bits.Take(b - 1);
      RecentIndex = (RecentIndex + 1) & 3;
      RecentDist[RecentIndex] = v;
      base = v <= 255 ? 2 : v <= 8191 ? 3 : 4;
    } else {
      i32 k = (i32)s - kSymRecent;
      v = RecentDist[(RecentIndex - k) & 3];
      for (i32 j = k; j >= 1; j--) RecentDist[(RecentIndex - j) & 3] = RecentDist[(RecentIndex - j + 1) & 3];
      RecentDist[RecentIndex] = v;
      base = k <= 1 ? 2 : 3;
    }
    u32 lengthEntry = LengthFast[bits.acc >> kLzTableShift];
    u32 l = lengthEntry & kSymbolMask;
    bits.Skip((i32)(lengthEntry >> kWidthShift));

    // CopyMatch, inline.
    i32 length = (i32)l + base;
    produced += length;
    i32 src = (pos - (v + 1)) & mask;
    if (src < unwrapped && pos < unwrapped) {
      CopyUnwrapped(dict + pos, dict + src, length);
      pos += length;
    } else {
      for (i32 k = 0; k < length; k++) {
        dict[pos] = dict[src];
        pos = (pos + 1) & mask;
        src = (src + 1) & mask;
      }
    }
    if (produced >= limit) break;
  }
  bits.Store();
  SymbolsLeft = left;
  DictPos = pos;
  Produced = produced;
}

i32 LzDecodeTo(u8* buffer, i32 size) {
  i32 start = DictPos;
  Produced = 0;
  ProduceLimit = size - kMatchMargin;
  if (RemainingSize < ProduceLimit) ProduceLimit = (i32)RemainingSize;
  if (DictSize - kMatchMargin < ProduceLimit) ProduceLimit = DictSize - kMatchMargin;

  if (RemainingSize != 0 && ProduceLimit > 0) {
    DecodeLz();
    i32 first = DictSize - start;
    if (Produced <= first) {
      memcpy(buffer, Dictionary + start, (size_t)Produced);
    } else {
      memcpy(buffer, Dictionary + start, (size_t)first);
      memcpy(buffer + first, Dictionary, (size_t)(Produced - first));
    }
  }
  if (RemainingSize < Produced) Produced = (i32)RemainingSize;
  RemainingSize -= Produced;
  return Produced;
}
