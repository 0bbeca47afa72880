#include "decode/lz_decoder.h"

#include <string.h>


namespace {

const i32 kTableShift = 64 - kLzTableBits;
const u32 kTableMask = (1u << kLzTableBits) - 1;

// Main fast-table entry: the bits to consume in the low byte; a literal (and
// a second one) or the symbol above it.
const u32 kEntryLiteral = 1u << 31;
const u32 kEntryTwoLiterals = 1u << 30;
const u32 kEntryCareful = 1u << 29;  // the mode change: left to the careful loop
const i32 kEntrySymbolShift = 8;
const i32 kEntrySecondShift = 16;  // the second literal
const u32 kLiteralWidthMask = 0xFF;
// Length fast-table entry: symbol in the low 9 bits, width above.
const i32 kLengthWidthShift = 9;
const u32 kLengthSymbolMask = (1u << kLengthWidthShift) - 1;

// The fast loop takes one refill per symbol: 56 bits cover a main code, 22
// extra bits and a length code (11 + 22 + 11).
const i32 kFastInputBytes = 8;
// Room the fast loop's word copies need past a match's end.
const i32 kCopyOvershoot = 16;
// A fast turn takes at most three lookups of two literals each.
const i32 kTurnSymbols = 6;
// Building the fast tables costs about as much as decoding a few hundred
// symbols the careful way.
const i32 kFastTableMinSymbols = 64;
const i32 kFastTableMinBytes = 256;

// Main symbols above the literals, by symbol - 256: a new distance's value
// without its extra bits, and the number of extra bits. The recent distances
// (256..259) and the new distances 0 and 1 take none.
struct TMatchCode {
  u32 Base;
  u32 ExtraBits;
};
const i32 kRecentCodes = kSymNewDist - kSymRecent;
// Up to the spare symbol 284 that a cut count of widths may give a width.
const TMatchCode kMatchCodes[kMainSymbols + 1 - kSymRecent] = {
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {1, 0},
    {2, 1},
    {4, 2},
    {8, 3},
    {16, 4},
    {32, 5},
    {64, 6},
    {128, 7},
    {256, 8},
    {512, 9},
    {1024, 10},
    {2048, 11},
    {4096, 12},
    {8192, 13},
    {16384, 14},
    {32768, 15},
    {65536, 16},
    {131072, 17},
    {262144, 18},
    {524288, 19},
    {1048576, 20},
    {2097152, 21},
    {4194304, 22},
    {8388608, 23}};

inline i32 NewDistanceBaseFree(u32 v) { return 2 + (v > 255) + (v > 8191); }
inline i32 RecentBaseFree(u32 k) { return 2 + (k >= 2); }

// The first `filled` entries of a table hold whole runs, a code of width w
// taking 2^(11-w) entries from a multiple of that; the entries past them
// (an incomplete code) are taken one by one.
inline u32 RunAt(u32 i, u32 filled, u32 width) { return i < filled ? (u32)(kTableMask + 1) >> width : 1; }

// Literal entries whose code leaves room for a second literal's take both.
void PairLiterals(TLzTables& t, const u32* bySymbol, u32 narrowest) {
  for (u32 i = 0; i <= kTableMask;) {
    u32 entry = t.MainFast[i];
    u32 w = entry & kLiteralWidthMask;
    u32 run = RunAt(i, (u32)t.MainFilled, w);
    if (!(entry & kEntryLiteral) || w + narrowest > (u32)kLzTableBits) {
      i += run;
      continue;
    }
    for (u32 end = i + run; i < end; i++) {
      u32 second = bySymbol[t.MainTable[(i << w) & kTableMask]];
      u32 w2 = second & kLiteralWidthMask;
      if ((second & kEntryLiteral) && w + w2 <= (u32)kLzTableBits)
        t.MainFast[i] = kEntryLiteral | kEntryTwoLiterals | (second & 0xFF00) << 8 | (entry & 0xFF00) | (w + w2);
    }
  }
}

// Every entry of the fast tables from a table of entries per symbol, run by
// run; then the literal entries whose code leaves room for a second literal's
// are paired. Codes longer than the index (which only a damaged stream
// sends) leave the block to the careful loop, and the tables unbuilt.
void BuildFastTables(TLzTables& t, THuffmanWork& work) {
  u32* bySymbol = work.SortItems;
  u32 widest = 0;
  for (u32 s = 0; s <= (u32)kMainSymbols; s++) {
    u32 w = t.MainWidths[s];
    u32 entry = s << kEntrySymbolShift | w;
    if (s < (u32)kSymRecent) entry |= kEntryLiteral;
    if (s == (u32)kSymModeChange) entry |= kEntryCareful;
    if (w > widest) widest = w;
    bySymbol[s] = entry;
  }
  u16 lengthBySymbol[kLengthSymbols + 1];
  for (u32 l = 0; l <= (u32)kLengthSymbols; l++) {
    u32 lw = t.LengthWidths[l];
    if (lw > widest) widest = lw;
    lengthBySymbol[l] = (u16)(l | lw << kLengthWidthShift);
  }
  t.FastUsable = widest <= (u32)kLzTableBits;
  if (!t.FastUsable) return;

  u32 narrowest = kLzTableBits + 1;  // the narrowest literal code in the table
  for (u32 i = 0; i <= kTableMask;) {
    u32 entry = bySymbol[t.MainTable[i]];
    u32 w = entry & kLiteralWidthMask;
    if ((entry & kEntryLiteral) && w < narrowest) narrowest = w;
    for (u32 end = i + RunAt(i, (u32)t.MainFilled, w); i < end; i++) t.MainFast[i] = entry;
  }
  PairLiterals(t, bySymbol, narrowest);
  for (u32 i = 0; i <= kTableMask;) {
    u32 l = t.LengthTable[i];
    u16 entry = lengthBySymbol[l];
    for (u32 end = i + RunAt(i, (u32)t.LengthFilled, t.LengthWidths[l]); i < end; i++) t.LengthFast[i] = entry;
  }
}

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

inline void Copy16(u8* dst, const u8* src) {
  u64 a, b;
  memcpy(&a, src, 8);
  memcpy(&b, src + 8, 8);
  memcpy(dst, &a, 8);
  memcpy(dst + 8, &b, 8);
}

// A match copied in words gives the same bytes as one copied byte by byte,
// as long as no word reads bytes that a later word of the same match writes.
// With the source at least a word behind, every byte a word reads is either
// untouched by the match or already final, so even overlapping words (the
// tail, or two halves of a short match) are safe. No byte past the match is
// written: the dictionary there still holds history a later match may want.
inline void CopyBehind(u8* dst, const u8* src, i32 length) {
  size_t gap = (size_t)(dst - src);
  if (gap >= 16 && length >= 16) {
    i32 done = 0;
    do {
      Copy16(dst + done, src + done);
      done += 16;
    } while (done + 16 <= length);
    if (done < length) Copy16(dst + length - 16, src + length - 16);
  } else if (length >= 8) {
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
}

inline void CopyUnwrapped(u8* dst, const u8* src, i32 length) {
  if (src < dst) {
    size_t distance = (size_t)(dst - src);
    if (distance >= 8) {
      CopyBehind(dst, src, length);
      return;
    }
    if (distance == 1) {
      memset(dst, *src, (size_t)length);
      return;
    }
    // The match repeats its first `distance` bytes, so once enough of it is
    // written it can be copied from whole periods further back, a word or
    // more behind.
    size_t periods = (8 + distance - 1) / distance;
    i32 lead = (i32)((periods - 1) * distance);
    if (length <= lead + 8) {
      for (i32 k = 0; k < length; k++) dst[k] = src[k];
      return;
    }
    for (i32 k = 0; k < lead; k++) dst[k] = src[k];
    CopyBehind(dst + lead, dst + lead - periods * distance, length - lead);
    return;
  }
  // Reading ahead of the writes: forward words without the overlapping tail.
  while (length >= 8) {
    Copy8(dst, src);
    src += 8;
    dst += 8;
    length -= 8;
  }
  while (length-- > 0) *dst++ = *src++;
}

// The four recent distances, most recent first, while a step runs; the
// state's ring (RecentDist at RecentIndex) holds them between steps.
struct Recent {
  u32 d[4];

  void Load(const TLzState& lz) {
    for (i32 j = 0; j < 4; j++) d[j] = (u32)lz.RecentDist[(lz.RecentIndex - j) & 3];
  }
  void Store(TLzState& lz) const {
    for (i32 j = 0; j < 4; j++) lz.RecentDist[(lz.RecentIndex - j) & 3] = (i32)d[j];
  }
  void Push(u32 v) {
    d[3] = d[2];
    d[2] = d[1];
    d[1] = d[0];
    d[0] = v;
  }
  // The distance of a match code (0..3 recent, 4 and above new: `fresh`),
  // moved to the front, the others sliding back over its old slot (the
  // oldest for a new one).
  u32 Select(u32 code, u32 fresh) {
    u32 isNew = code >= (u32)kRecentCodes;
    u32 k = isNew ? 3 : code;
    u32 old = k == 0 ? d[0] : k == 1 ? d[1] : k == 2 ? d[2] : d[3];
    u32 v = isNew ? fresh : old;
    d[3] = k >= 3 ? d[2] : d[3];
    d[2] = k >= 2 ? d[1] : d[2];
    d[1] = k >= 1 ? d[0] : d[1];
    d[0] = v;
    return v;
  }
  u32 Take(i32 k) {
    u32 v = d[k];
    // Spelled out, so the four stay in registers.
    switch (k) {
      case 3: d[3] = d[2]; [[fallthrough]];
      case 2: d[2] = d[1]; [[fallthrough]];
      case 1: d[1] = d[0]; [[fallthrough]];
      default: break;
    }
    d[0] = v;
    return v;
  }
};

// Copies a match at dictionary position pos; returns the new position.
inline i32 CopyMatch(u8* dict, i32 dictSize, i32 mask, i32 pos, u32 distance, i32 length) {
  i32 src = (i32)(((u32)pos - distance) & (u32)mask);
  const i32 unwrapped = dictSize - kMatchMargin;
  if (src < unwrapped && pos < unwrapped) {
    CopyUnwrapped(dict + pos, dict + src, length);
    return pos + length;
  }
  for (i32 k = 0; k < length; k++) {
    dict[pos] = dict[src];
    pos = (pos + 1) & mask;
    src = (src + 1) & mask;
  }
  return pos;
}

// A match whose source lies `distance` bytes behind inside the dictionary,
// copied in whole words. The words may run up to 15 bytes past the match's
// end; the bytes there are history a far match may still want, so they are
// read first and put back.
inline u8* CopyInWords(u8* out, u32 distance, i32 length) {
  const u8* src = out - distance;
  u8* const end = out + length;
  u8 after[16];
  memcpy(after, end, 16);
  if (distance >= 16) {
    do {
      Copy16(out, src);
      out += 16;
      src += 16;
    } while (out < end);
  } else if (distance >= 8) {
    do {
      Copy8(out, src);
      out += 8;
      src += 8;
    } while (out < end);
  } else if (distance == 1) {
    u64 v = 0x0101010101010101ull * *src;
    do {
      memcpy(out, &v, 8);
      out += 8;
    } while (out < end);
  } else {
    // Whole periods of the repeated `distance` bytes lie a word or more back
    // once the first few are written.
    u32 back = distance * ((8 + distance - 1) / distance);
    u8* const lead = out + (back - distance);
    while (out < lead) *out++ = *src++;
    src = out - back;
    while (out < end) {
      Copy8(out, src);
      out += 8;
      src += 8;
    }
  }
  memcpy(end, after, 16);
  return end;
}

// Takes the literals of one main-table entry: one, or two where both codes fit
// in the index.
inline void TakeLiterals(u32 entry, u64& bits, i32& count, u8*& out, u32& left) {
  u32 w = entry & 0xFF;
  bits <<= w;
  count -= (i32)w;
  out[0] = (u8)(entry >> kEntrySymbolShift);
  if (entry & kEntryTwoLiterals) {
    out[1] = (u8)(entry >> kEntrySecondShift);
    out += 2;
    left -= 2;
  } else {
    out += 1;
    left -= 1;
  }
}

// Symbols while the input holds 8 more bytes, the output stays clear of the
// step's limit and the dictionary's end, and the block has a turn's symbols
// left: so no test inside a turn needs to look at any of them. A turn is one
// refill and either up to three literal lookups or one match. Returns the new
// dictionary position.
i32 FastLoop(const TLzTables& t, TBitInput& in, const TDictionary& dictionary, Recent& recent, i32 pos, i32 outLimit,
             u32& left) {
  u8* const dict = dictionary.Bytes;
  u8* out = dict + pos;
  u8* const outEnd = dict + outLimit;
  u64 bits = in.BitBuffer;
  i32 count = in.BitCount;
  const u8* next = in.Next;
  const u8* const inEnd = in.End - kFastInputBytes;

  if (!(out < outEnd && next <= inEnd && left >= (u32)kTurnSymbols)) return pos;
  RefillFast(bits, count, next);
  // The next entry is looked up as soon as the bits of this symbol are
  // consumed, so the lookup overlaps the refill and the copy.
  u32 entry = t.MainFast[bits >> kTableShift];
  for (;;) {
    RefillFast(bits, count, next);
    if (entry & kEntryLiteral) {
      // Three lookups take at most 33 of the 56 bits and leave 11 for the next.
      TakeLiterals(entry, bits, count, out, left);
      entry = t.MainFast[bits >> kTableShift];
      if (entry & kEntryLiteral) {
        TakeLiterals(entry, bits, count, out, left);
        entry = t.MainFast[bits >> kTableShift];
        if (entry & kEntryLiteral) {
          TakeLiterals(entry, bits, count, out, left);
          entry = t.MainFast[bits >> kTableShift];
        }
      }
      if (out < outEnd && next <= inEnd && left >= (u32)kTurnSymbols) continue;
      break;
    }
    if (entry & kEntryCareful) break;
    u32 w = entry & 0xFF;
    bits <<= w;
    count -= (i32)w;
    left -= 1;
    // Recent and new distances take the same path, so that which of them
    // comes next costs no mispredicted branch.
    u32 code = (entry >> kEntrySymbolShift) - (u32)kSymRecent;
    u32 n = kMatchCodes[code].ExtraBits;
    u32 fresh = kMatchCodes[code].Base + (u32)((bits >> 1) >> (63 - n));
    bits <<= n;
    count -= (i32)n;
    u32 v = recent.Select(code, fresh);
    i32 base = code >= (u32)kRecentCodes ? NewDistanceBaseFree(v) : RecentBaseFree(code);
    u32 lengthEntry = t.LengthFast[bits >> kTableShift];
    u32 lw = lengthEntry >> kLengthWidthShift;
    bits <<= lw;
    count -= (i32)lw;
    i32 length = (i32)(lengthEntry & kLengthSymbolMask) + base;
    entry = t.MainFast[bits >> kTableShift];
    u32 distance = v + 1;
    if (distance <= (u32)(out - dict)) {
      out = CopyInWords(out, distance, length);
    } else {
      i32 at = (i32)(out - dict);
      out = dict + CopyMatch(dict, dictionary.Size, dictionary.Mask, at, distance, length);
    }
    if (!(out < outEnd && next <= inEnd && left >= (u32)kTurnSymbols)) break;
  }
  in.BitBuffer = bits;
  in.BitCount = count;
  in.Next = next;
  return (i32)(out - dict);
}

}  // namespace

void StartLz(TLzState& lz) {
  lz.SymbolsLeft = 0;
  lz.RecentIndex = 0;
  for (i32 k = 0; k < 4; k++) lz.RecentDist[k] = 0;
}

bool ReadLzTables(TLzState& lz, TBitInput& in) {
  TLzTables& t = lz.Tables;
  i32 filled = 0;
  t.MainFilled = t.LengthFilled = 0;
  bool ok = ReadWidths(in, lz.Work, kLzTableBits, t.MainTable, t.MainWidths, kMainSymbols, &filled);
  t.MainFilled = (i16)filled;
  if (!ok) return false;
  ok = ReadWidths(in, lz.Work, kLzTableBits, t.LengthTable, t.LengthWidths, kLengthSymbols, &filled);
  t.LengthFilled = (i16)filled;
  if (!ok) return false;
  lz.SymbolsLeft = (i32)ReadBits(in, kSymbolCountBits);
  t.FastBuilt = 0;
  return true;
}

// The fast loop takes what it can; the careful path below it takes one
// symbol at a time near the ends of the input, the step and the dictionary,
// and every symbol the fast tables leave to it.
i32 DecodeLz(TLzState& lz, TBitInput& in, TDictionary& dictionary, i32 limit, bool& modeChange) {
  if (limit <= 0) return 0;
  TLzTables& t = lz.Tables;
  u8* const dict = dictionary.Bytes;
  const i32 mask = dictionary.Mask;
  const i32 fastDictEnd = dictionary.Size - kMatchMargin - kCopyOvershoot;
  Recent recent;
  recent.Load(lz);
  i32 pos = dictionary.Pos;
  i32 produced = 0;
  u32 left = (u32)lz.SymbolsLeft;  // wraps below zero as a count of 0 runs on
  for (;;) {
    if (left == 0) {
      bool ok = ReadLzTables(lz, in);
      left = (u32)lz.SymbolsLeft;
      if (!ok) {
        produced = limit;  // what the dictionary holds is delivered
        break;
      }
    }
    if (in.Overrun) break;
    // A fast turn may write six literals, so it starts only while all six
    // still fall below the step's limit.
    i32 room = limit - (kTurnSymbols - 1) - produced;
    if (room > fastDictEnd - pos) room = fastDictEnd - pos;
    // A block with less than a turn's symbols left (or a count of 0 just
    // read) takes its next symbol the careful way.
    // The fast tables are built once a block has enough left to repay them.
    if (!t.FastBuilt && room >= kFastTableMinBytes && left >= (u32)kFastTableMinSymbols) {
      BuildFastTables(t, lz.Work);
      t.FastBuilt = 1;
    }
    if (room > 0 && left >= (u32)kTurnSymbols && t.FastBuilt && t.FastUsable) {
      i32 end = FastLoop(t, in, dictionary, recent, pos, pos + room, left);
      produced += end - pos;
      pos = end;
      if (produced >= limit) break;
      if (left == 0) continue;
    }

    EnsureBits(in, 32);
    u32 s = t.MainTable[PeekBits(in, kLzTableBits)];
    SkipBits(in, t.MainWidths[s]);
    left -= 1;
    if (s < (u32)kSymRecent) {
      dict[pos] = (u8)s;
      pos = (pos + 1) & mask;
      produced += 1;
    } else if (s == (u32)kSymModeChange) {
      modeChange = true;
      break;
    } else {
      u32 v;
      i32 base;
      if (s >= (u32)kSymNewDist) {
        i32 b = (i32)s - kSymNewDist;
        v = b <= 1 ? (u32)b : (1u << (b - 1)) + ReadBits(in, b - 1);
        recent.Push(v);
        base = NewDistanceBase(v);
      } else {
        i32 k = (i32)s - kSymRecent;
        v = recent.Take(k);
        base = RecentBase(k);
      }
      EnsureBits(in, 32);
      u32 l = t.LengthTable[PeekBits(in, kLzTableBits)];
      SkipBits(in, t.LengthWidths[l]);
      i32 length = (i32)l + base;
      pos = CopyMatch(dict, dictionary.Size, mask, pos, v + 1, length);
      produced += length;
    }
    if (produced >= limit) break;
  }
  recent.Store(lz);
  lz.SymbolsLeft = (i32)left;
  dictionary.Pos = pos;
  return produced;
}

i32 LzDecodeTo(TLzState& lz, TBitInput& in, TDictionary& dict, i64& remaining, u8* buffer, i32 size,
               bool& modeChange, const u8** inPlace) {
  i32 start = dict.Pos;
  i32 produced = 0;
  i32 limit = size - kMatchMargin;
  if (remaining < limit) limit = (i32)remaining;
  if (dict.Size - kMatchMargin < limit) limit = dict.Size - kMatchMargin;

  // Past its packed data a stream says nothing more: the entry ends short
  // and fails its check value rather than run on over zeros.
  if (remaining != 0 && limit > 0 && !in.Overrun) {
    produced = DecodeLz(lz, in, dict, limit, modeChange);
    i32 first = dict.Size - start;
    if (inPlace && produced <= first) {
      *inPlace = dict.Bytes + start;
    } else if (produced <= first) {
      memcpy(buffer, dict.Bytes + start, (size_t)produced);
    } else {
      memcpy(buffer, dict.Bytes + start, (size_t)first);
      memcpy(buffer + first, dict.Bytes, (size_t)(produced - first));
    }
  }
  if (remaining < produced) produced = (i32)remaining;
  remaining -= produced;
  return produced;
}
