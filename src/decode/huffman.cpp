#include "decode/huffman.h"

#include <string.h>

#include "decode/bit_input.h"
#include "decode/lz_decoder.h"

u16 SortKeys[kSortSize];
u16 SortSymbols[kSortSize];

namespace {

const i32 kWidthCodeTableBits = 7;
const i32 kMaxWidthCodes = 16;

void Exchange(i32 a, i32 b) {
  u16 k = SortKeys[a];
  SortKeys[a] = SortKeys[b];
  SortKeys[b] = k;
  u16 s = SortSymbols[a];
  SortSymbols[a] = SortSymbols[b];
  SortSymbols[b] = s;
}

}  // namespace

void SortWidths(i32 l, i32 r) {
  u16 pivot = SortKeys[r];
  i32 i = l;
  i32 j = r;
  do {
    while (SortKeys[i] > pivot) i++;
    while (SortKeys[j] < pivot) j--;
    if (i <= j) {
      Exchange(i, j);
      i++;
      j--;
    }
  } while (i < j);
  if (l < j) {
    if (l < j - 1)
      SortWidths(l, j);
    else if (SortKeys[l] < SortKeys[j])
      Exchange(l, j);
  }
  if (i < r) {
    if (i < r - 1)
      SortWidths(i, r);
    else if (SortKeys[i] < SortKeys[r])
      Exchange(i, r);
  }
}

bool MakeDecodeTable(i32 w, i32 n, const u16* width, u16* table) {
  for (i32 k = 0; k <= n; k++) SortKeys[k] = width[k];
  SortKeys[n + 1] = 0;
  for (i32 k = 0; k <= n; k++) SortSymbols[k] = (u16)k;
  if (n > 0) SortWidths(0, n);

  i32 m = 0;
  while (m <= n && SortKeys[m] != 0) m++;
  if (m == 0) m = 1;

  const i32 size = 1 << w;
  i32 pos = 0;
  for (i32 i = m - 1; i >= 0; i--) {
    if (pos >= size) return true;  // remaining codes are ignored
    i32 span = SortKeys[i] > w ? 0 : 1 << (w - SortKeys[i]);
    if (pos + span > size) {
      Produced = ProduceLimit;
      return false;
    }
    for (i32 e = 0; e < span; e++) table[pos + e] = SortSymbols[i];
    pos += span;
  }
  return true;
}

bool ReadWidths(i32 w, u16* table, u16* width, i32 alphabetSize) {
  memset(width, 0, (size_t)alphabetSize * sizeof(u16));
  memset(table, 0, ((size_t)1 << w) * sizeof(u16));

  i32 n = (i32)ReadBits(9);
  if (n > alphabetSize) n = alphabetSize;
  u16 low = (u16)ReadBits(4);
  i32 up = (i32)ReadBits(4);
  u16 codeWidth[kMaxWidthCodes];
  for (i32 k = 0; k <= up; k++) codeWidth[k] = (u16)ReadBits(3);
  if (!MakeDecodeTable(kWidthCodeTableBits, up, codeWidth, table)) return false;

  i32 k = 0;
  while (k <= n) {
    u16 c = table[BitWindow >> (32 - kWidthCodeTableBits)];
    SkipBits(codeWidth[c]);
    if (c < up) {
      width[k++] = c;
    } else {
      for (i32 r = (i32)ReadBits(4) + 4; r > 0 && k <= n; r--) width[k++] = 0;
    }
  }
  if (up > 0)
    for (k = 1; k <= n; k++) width[k] = (u16)((width[k] + width[k - 1]) % up);
  for (k = 0; k <= n; k++)
    if (width[k] != 0) width[k] = (u16)(width[k] + low);
  return MakeDecodeTable(w, n, width, table);
}
