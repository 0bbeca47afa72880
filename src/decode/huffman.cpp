#include "decode/huffman.h"

#include <string.h>

namespace {

void Exchange(u16* keys, u16* symbols, i32 a, i32 b) {
  u16 k = keys[a];
  keys[a] = keys[b];
  keys[b] = k;
  u16 s = symbols[a];
  symbols[a] = symbols[b];
  symbols[b] = s;
}

}  // namespace

void SortWidths(u16* keys, u16* symbols, i32 l, i32 r) {
  u16 pivot = keys[r];
  i32 i = l;
  i32 j = r;
  do {
    while (keys[i] > pivot) i++;
    while (keys[j] < pivot) j--;
    if (i <= j) {
      Exchange(keys, symbols, i, j);
      i++;
      j--;
    }
  } while (i < j);
  if (l < j) {
    if (l < j - 1)
      SortWidths(keys, symbols, l, j);
    else if (keys[l] < keys[j])
      Exchange(keys, symbols, l, j);
  }
  if (i < r) {
    if (i < r - 1)
      SortWidths(keys, symbols, i, r);
    else if (keys[i] < keys[r])
      Exchange(keys, symbols, i, r);
  }
}

bool MakeDecodeTable(THuffmanWork& work, i32 w, i32 n, const u16* width, u16* table) {
  u16* keys = work.SortKeys;
  u16* symbols = work.SortSymbols;
  for (i32 k = 0; k <= n; k++) keys[k] = width[k];
  keys[n + 1] = 0;
  for (i32 k = 0; k <= n; k++) symbols[k] = (u16)k;
  if (n > 0) SortWidths(keys, symbols, 0, n);

  i32 m = 0;
  while (m <= n && keys[m] != 0) m++;
  if (m == 0) m = 1;

  const i32 size = 1 << w;
  i32 pos = 0;
  for (i32 i = m - 1; i >= 0; i--) {
    if (pos >= size) return true;  // remaining codes are ignored
    i32 span = keys[i] > w ? 0 : 1 << (w - keys[i]);
    if (pos + span > size) return false;
    for (i32 e = 0; e < span; e++) table[pos + e] = symbols[i];
    pos += span;
  }
  return true;
}

bool ReadWidths(TBitInput& in, THuffmanWork& work, i32 w, u16* table, u16* width, i32 alphabetSize) {
  memset(width, 0, (size_t)alphabetSize * sizeof(u16));
  memset(table, 0, ((size_t)1 << w) * sizeof(u16));

  i32 n = (i32)ReadBits(in, kWidthLastBits);
  if (n > alphabetSize) n = alphabetSize;
  u16 low = (u16)ReadBits(in, kWidthLowBits);
  i32 up = (i32)ReadBits(in, kWidthUpBits);
  u16 codeWidth[kMaxWidthCodes];
  for (i32 k = 0; k <= up; k++) codeWidth[k] = (u16)ReadBits(in, kWidthCodeWidthBits);
  if (!MakeDecodeTable(work, kWidthCodeTableBits, up, codeWidth, table)) return false;

  i32 k = 0;
  while (k <= n) {
    EnsureBits(in, kWidthCodeTableBits);
    u16 c = table[PeekBits(in, kWidthCodeTableBits)];
    SkipBits(in, codeWidth[c]);
    if (c < up) {
      width[k++] = c;
    } else {
      for (i32 r = (i32)ReadBits(in, kZeroRunBits) + kZeroRunMin; r > 0 && k <= n; r--) width[k++] = 0;
    }
  }
  if (up > 0)
    for (k = 1; k <= n; k++) width[k] = (u16)((width[k] + width[k - 1]) % up);
  for (k = 0; k <= n; k++)
    if (width[k] != 0) width[k] = (u16)(width[k] + low);
  return MakeDecodeTable(work, w, n, width, table);
}
