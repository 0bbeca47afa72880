// The width sort against the plain quicksort it replaces: the order it leaves
// equal widths in decides every code, so the two must agree item for item on
// every nonzero width (and on the first item, which fills the table when all
// widths are 0); the other zero widths get no code and only have to come last.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "decode/huffman.h"

namespace {

// The sort as first written: partition around the last key, descending,
// pairs settled by one comparison.
void ReferenceSort(u32* items, i32 l, i32 r) {
  u32 pivot = items[r] >> 16;
  const u32 aboveAll = pivot << 16 | 0xFFFF;
  const u32 belowAll = pivot << 16;
  i32 i = l;
  i32 j = r;
  do {
    while (items[i] > aboveAll) i++;
    while (items[j] < belowAll) j--;
    if (i <= j) {
      std::swap(items[i], items[j]);
      i++;
      j--;
    }
  } while (i < j);
  if (l < j) {
    if (l < j - 1)
      ReferenceSort(items, l, j);
    else if ((items[l] >> 16) < (items[j] >> 16))
      std::swap(items[l], items[j]);
  }
  if (i < r) {
    if (i < r - 1)
      ReferenceSort(items, i, r);
    else if ((items[i] >> 16) < (items[r] >> 16))
      std::swap(items[i], items[r]);
  }
}

// Sorts keys[0..n] both ways (symbols = indexes, a zero key after the last,
// as the table builder lays them out) and compares.
void ExpectSameOrder(const std::vector<u16>& keys) {
  i32 n = (i32)keys.size() - 1;
  std::vector<u32> ours(n + 2), reference(n + 2);
  for (i32 k = 0; k <= n; k++) ours[k] = reference[k] = (u32)keys[k] << 16 | (u32)k;
  ours[n + 1] = reference[n + 1] = 0;
  SortWidthItems(ours.data(), 0, n);
  ReferenceSort(reference.data(), 0, n);
  size_t coded = 0;
  while (coded < keys.size() && reference[coded] >> 16 != 0) coded++;
  if (coded == 0) coded = 1;
  ASSERT_EQ(std::vector<u32>(ours.begin(), ours.begin() + coded),
            std::vector<u32>(reference.begin(), reference.begin() + coded))
      << "over " << keys.size() << " keys";
  std::sort(ours.begin() + coded, ours.end());
  std::sort(reference.begin() + coded, reference.end());
  ASSERT_EQ(ours, reference) << "the zero widths, over " << keys.size() << " keys";
}

TEST(SortWidthItems, EveryShortSequenceOfThreeKeysAsTheQuicksort) {
  for (i32 count = 2; count <= 10; count++) {
    std::vector<u16> keys(count);
    i32 total = 1;
    for (i32 k = 0; k < count; k++) total *= 3;
    for (i32 code = 0; code < total; code++) {
      for (i32 k = 0, c = code; k < count; k++, c /= 3) keys[k] = (u16)(c % 3);
      ExpectSameOrder(keys);
    }
  }
}

TEST(SortWidthItems, LongWidthListsAsTheQuicksort) {
  // Widths as codes send them: a few distinct values, long runs of one
  // (zeros above all), up to the largest alphabet with its spare entry; and
  // as damaged streams give them, up to 30.
  std::mt19937 rng(11);
  for (int round = 0; round < 20000; round++) {
    i32 count = 2 + (i32)(rng() % 289);
    u32 distinct = 1 + rng() % (round % 4 == 0 ? 2 : round % 4 == 1 ? 31 : 16);
    u32 runChance = rng() % 100;
    std::vector<u16> keys(count);
    for (i32 k = 0; k < count; k++)
      keys[k] = k > 0 && rng() % 100 < runChance ? keys[k - 1] : (u16)(rng() % distinct);
    ExpectSameOrder(keys);
  }
}

// A table as the plain quicksort and a plain fill would build it: shortest
// codes first, entries past a full table or an incomplete code untouched.
std::vector<u16> ReferenceTable(const std::vector<u16>& widths, i32 w) {
  i32 n = (i32)widths.size() - 1;
  std::vector<u32> items(n + 2, 0);
  for (i32 k = 0; k <= n; k++) items[k] = (u32)widths[k] << 16 | (u32)k;
  if (n > 0) ReferenceSort(items.data(), 0, n);
  i32 m = 0;
  while (m <= n && items[m] >> 16 != 0) m++;
  if (m == 0) m = 1;
  const i32 size = 1 << w;
  std::vector<u16> table(size, 0xEEEE);
  i32 pos = 0;
  for (i32 i = m - 1; i >= 0 && pos < size; i--) {
    i32 key = (i32)(items[i] >> 16);
    i32 span = key > w ? 0 : 1 << (w - key);
    for (i32 e = 0; e < span; e++) table[pos + e] = (u16)items[i];
    pos += span;
  }
  return table;
}

TEST(MakeDecodeTable, OverFullAndDamagedWidthsAsTheQuicksortBuildsThem) {
  // Over-full codes (the table fills before the longest codes), incomplete
  // ones and widths beyond the table, as damaged streams send them.
  std::mt19937 rng(23);
  THuffmanWork work;
  for (int round = 0; round < 20000; round++) {
    i32 w = round % 2 == 0 ? 7 : 11;
    i32 count = 2 + (i32)(rng() % 289);
    u32 low = rng() % 12, spread = 1 + rng() % 20;
    std::vector<u16> widths(count);
    for (u16& width : widths) width = rng() % 8 == 0 ? 0 : (u16)(low + rng() % spread);
    std::vector<u16> table(1 << w, 0xEEEE);
    MakeDecodeTable(work, w, count - 1, widths.data(), table.data());
    ASSERT_EQ(table, ReferenceTable(widths, w)) << "round " << round;
  }
}

}  // namespace
