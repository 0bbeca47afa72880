/*
 * Calls the decoder's SortWidths on caller arrays by copying their first r+2 entries into its
 * shared SortKeys and SortSymbols, then copying them back.
 */
#include "builder/compress/width_order.h"

#include <algorithm>
#include <cassert>

#include "decode/huffman.h"

void SortWidthsInOrder(uint16_t* keys, uint16_t* symbols, int l, int r) {
  assert(r + 2 <= kSortSize);
  std::copy(keys, keys + r + 2, SortKeys);
  std::copy(symbols, symbols + r + 2, SortSymbols);
  SortWidths(l, r);
  std::copy(SortKeys, SortKeys + r + 2, keys);
  std::copy(SortSymbols, SortSymbols + r + 2, symbols);
}
