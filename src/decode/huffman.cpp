#include "decode/huffman.h"

#include <string.h>

namespace {

inline u32 Key(u32 item) { return item >> 16; }

inline void Exchange(u32* items, i32 a, i32 b) {
  u32 t = items[a];
  items[a] = items[b];
  items[b] = t;
}

bool KeysAllAre(const u32* items, i32 l, i32 r, u32 key) {
  for (i32 k = l; k <= r; k++) {
    if (Key(items[k]) != key) return false;
  }
  return true;
}

// What the partitioning below does to a range whose keys are all equal,
// without comparing them: every scan stops at once, so the range is turned
// round, and then its two halves (which share the middle item when the count
// is odd, the left one taken first) likewise, down to pairs, which stay.
// Most of the sort's work in a code's widths lies in such ranges.
//
// That arrangement as a gather: the item that ends at offset t comes from
// offset order[t]. Both halves take the arrangement of the same count, so it
// is built once from the half's, in time proportional to the count where
// turning the halves round one by one takes count * log(count).
void ArrangementOrder(i32 count, u16* order, u16* scratch) {
  const i32 half = (count + 1) / 2;
  if (half < 3) {
    for (i32 t = 0; t < count; t++) order[t] = (u16)(count - 1 - t);
    return;
  }
  const u16* halfOrder = scratch;
  ArrangementOrder(half, scratch, order);
  if (count % 2 == 0) {
    for (i32 t = 0; t < half; t++) order[t] = (u16)(count - 1 - halfOrder[t]);
    for (i32 t = 0; t < half; t++) order[half + t] = (u16)(half - 1 - halfOrder[t]);
    return;
  }
  // Odd: the right half starts with the item the left half's arrangement
  // left in the middle, then the rest of the turned range.
  for (i32 t = 0; t < half - 1; t++) order[t] = (u16)(count - 1 - halfOrder[t]);
  const u16 middle = (u16)(count - 1 - halfOrder[half - 1]);
  for (i32 u = 0; u < half; u++) {
    i32 v = halfOrder[u];
    order[half - 1 + u] = v == 0 ? middle : (u16)(count - half - v);
  }
}

void ArrangeEqualKeys(u32* items, i32 l, i32 r) {
  const i32 count = r - l + 1;
  u16 order[kSortSize], scratch[kSortSize];
  u32 arranged[kSortSize];
  ArrangementOrder(count, order, scratch);
  for (i32 t = 0; t < count; t++) arranged[t] = items[l + order[t]];
  memcpy(items + l, arranged, (size_t)count * sizeof(u32));
}

}  // namespace

void SortWidthItems(u32* items, i32 l, i32 r) {
  // Keys compare through whole items: a key above the pivot's makes the item
  // above every item with the pivot's key, a key below it below all of them.
  u32 pivot = Key(items[r]);
  if (KeysAllAre(items, l, r, pivot)) {
    // Zero widths get no code, so their order is never read past the first
    // item (which fills the table when no width is nonzero).
    if (pivot != 0 || l == 0) ArrangeEqualKeys(items, l, r);
    return;
  }
  const u32 aboveAll = pivot << 16 | 0xFFFF;
  const u32 belowAll = pivot << 16;
  i32 i = l;
  i32 j = r;
  do {
    while (items[i] > aboveAll) i++;
    while (items[j] < belowAll) j--;
    if (i <= j) {
      Exchange(items, i, j);
      i++;
      j--;
    }
  } while (i < j);
  if (l < j) {
    if (l < j - 1)
      SortWidthItems(items, l, j);
    else if (Key(items[l]) < Key(items[j]))
      Exchange(items, l, j);
  }
  if (i < r) {
    if (i < r - 1)
      SortWidthItems(items, i, r);
    else if (Key(items[i]) < Key(items[r]))
      Exchange(items, i, r);
  }
}

void SortWidths(u16* keys, u16* symbols, i32 l, i32 r) {
  u32 items[kSortSize];
  for (i32 k = l; k <= r + 1 && k < kSortSize; k++) items[k] = (u32)keys[k] << 16 | symbols[k];
  SortWidthItems(items, l, r);
  for (i32 k = l; k <= r; k++) {
    keys[k] = (u16)Key(items[k]);
    symbols[k] = (u16)items[k];
  }
}

namespace {

// MakeDecodeTable, also saying how many entries from the start it filled.
bool FillDecodeTable(THuffmanWork& work, i32 w, i32 n, const u16* width, u16* table, i32& filled) {
  filled = 0;
  u32* items = work.SortItems;
  i32 m = 0;  // the items with a nonzero width, which the sort puts first
  for (i32 k = 0; k <= n; k++) {
    items[k] = (u32)width[k] << 16 | (u32)k;
    m += width[k] != 0;
  }
  items[n + 1] = 0;
  if (n > 0) SortWidthItems(items, 0, n);
  if (m == 0) m = 1;

  const i32 size = 1 << w;
  i32 pos = 0;
  for (i32 i = m - 1; i >= 0; i--) {
    filled = pos;
    if (pos >= size) return true;  // remaining codes are ignored
    u32 key = Key(items[i]);
    i32 span = key > (u32)w ? 0 : 1 << (w - (i32)key);
    if (pos + span > size) return false;
    u16 symbol = (u16)items[i];
    if (span >= 4) {
      // Four entries per store: the runs of short codes are long.
      u64 four = 0x0001000100010001ull * symbol;
      for (i32 e = 0; e < span; e += 4) memcpy(table + pos + e, &four, 8);
    } else {
      for (i32 e = 0; e < span; e++) table[pos + e] = symbol;
    }
    pos += span;
  }
  filled = pos;
  return true;
}

}  // namespace

bool MakeDecodeTable(THuffmanWork& work, i32 w, i32 n, const u16* width, u16* table) {
  i32 filled;
  return FillDecodeTable(work, w, n, width, table, filled);
}

bool ReadWidths(TBitInput& in, THuffmanWork& work, i32 w, u16* table, u16* width, i32 alphabetSize,
                i32* filledOut) {
  // Entries that an incomplete (or over-full) code leaves unfilled keep what
  // the width codes' table left in them, and zeros past it, as they always
  // have: a damaged stream that reaches them decodes as it did. Only those
  // entries are cleared, not the whole table.
  const i32 size = 1 << w;
  const i32 codeTableSize = 1 << kWidthCodeTableBits;
  memset(table, 0, (size_t)codeTableSize * sizeof(u16));

  i32 n = (i32)ReadBits(in, kWidthLastBits);
  if (n > alphabetSize) n = alphabetSize;
  u16 low = (u16)ReadBits(in, kWidthLowBits);
  i32 up = (i32)ReadBits(in, kWidthUpBits);
  u16 codeWidth[kMaxWidthCodes];
  for (i32 k = 0; k <= up; k++) codeWidth[k] = (u16)ReadBits(in, kWidthCodeWidthBits);
  i32 filled;
  if (!FillDecodeTable(work, kWidthCodeTableBits, up, codeWidth, table, filled)) {
    memset(width, 0, (size_t)alphabetSize * sizeof(u16));
    memset(table + codeTableSize, 0, (size_t)(size - codeTableSize) * sizeof(u16));
    if (filledOut) *filledOut = 0;
    return false;
  }
  // Every width up to n is read below (n may be the spare entry, one past
  // the alphabet); those past it are 0.
  if (n + 1 < alphabetSize) memset(width + n + 1, 0, (size_t)(alphabetSize - n - 1) * sizeof(u16));

  // Each width code's symbol with its width in one entry, so that every
  // lookup waits on one load; the table itself keeps the symbols, which an
  // incomplete code's unfilled entries still hold.
  u16 codeEntry[codeTableSize];
  for (i32 e = 0; e < codeTableSize; e++) codeEntry[e] = (u16)(table[e] | codeWidth[table[e]] << 8);
  // Widths come as differences modulo up; each is below up, so one
  // subtraction reduces a sum. A run of zeros repeats the width before it.
  u32 sum = 0;
  u16 current = 0;
  i32 k = 0;
  while (k <= n) {
    EnsureBits(in, kWidthCodeTableBits);
    u32 entry = codeEntry[PeekBits(in, kWidthCodeTableBits)];
    SkipBits(in, (i32)(entry >> 8));
    u32 c = entry & 0xFF;
    if (c < (u32)up) {
      sum += c;
      if (sum >= (u32)up) sum -= (u32)up;
      current = (u16)(sum != 0 ? sum + low : 0);
      width[k++] = current;
    } else {
      for (i32 r = (i32)ReadBits(in, kZeroRunBits) + kZeroRunMin; r > 0 && k <= n; r--) width[k++] = current;
    }
  }
  bool ok = FillDecodeTable(work, w, n, width, table, filled);
  if (filledOut) *filledOut = filled;
  if (filled < codeTableSize) filled = codeTableSize;
  memset(table + filled, 0, (size_t)(size - filled) * sizeof(u16));
  return ok;
}
