#include <gtest/gtest.h>

#include <vector>

#include "builder/compress/bit_writer.h"
#include "builder/compress/huffman.h"

namespace {

TEST(CompressBitWriter, FirstBitIsTheTopBitOfTheFourthByte) {
  BitWriter w;
  w.Put(1, 1);
  w.Finish();
  EXPECT_EQ(w.Bytes(), (std::vector<uint8_t>{0, 0, 0, 0x80}));
}

TEST(CompressBitWriter, ValuesStraddleWordsMostSignificantBitFirst) {
  BitWriter w;
  w.Put(0x5, 3);         // 101
  w.Put(0x1FFFFFFF, 29); // fills the first word exactly
  w.Put(0xABCD, 16);
  w.Put(0x3, 20);        // straddles into a third word
  EXPECT_EQ(w.BitCount(), 3u + 29 + 16 + 20);
  w.Finish();
  // word 0 = 101 then 29 ones = 0xBFFFFFFF; word 1 = ABCD then the top 16 bits of
  // the 20-bit value 0x00003 = 0xABCD0000; word 2 = its low 4 bits 0011 at the top.
  EXPECT_EQ(w.Bytes(), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xBF, 0x00, 0x00, 0xCD, 0xAB,
                                              0x00, 0x00, 0x00, 0x30}));
}

TEST(CompressCodeLengths, LimitedCompleteAndNeverASingleCode) {
  struct Case {
    const char* what;
    std::vector<uint32_t> freq;
    int limit;
  };
  std::vector<uint32_t> fibonacci(40);
  fibonacci[0] = fibonacci[1] = 1;
  for (size_t i = 2; i < fibonacci.size(); i++) fibonacci[i] = fibonacci[i - 1] + fibonacci[i - 2];
  std::vector<uint32_t> one(284, 0);
  one[100] = 5000;
  std::vector<uint32_t> none(255, 0);
  const Case cases[] = {
      {"no symbol used", none, 11},
      {"one symbol used", one, 11},
      {"two symbols", {3, 0, 9}, 11},
      {"flat 284", std::vector<uint32_t>(284, 7), 11},
      {"fibonacci, too deep for 11 bits", fibonacci, 11},
      {"fibonacci, width codes", std::vector<uint32_t>(fibonacci.begin(), fibonacci.begin() + 16), 7},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> lengths(c.freq.size());
    BuildCodeLengths(c.freq.data(), (int)c.freq.size(), c.limit, lengths.data());
    int used = 0;
    double kraft = 0;
    for (size_t s = 0; s < lengths.size(); s++) {
      EXPECT_LE(lengths[s], c.limit) << c.what;
      if (c.freq[s]) EXPECT_GT(lengths[s], 0) << c.what << " symbol " << s;
      if (lengths[s]) used++, kraft += 1.0 / (1 << lengths[s]);
    }
    EXPECT_GE(used, 2) << c.what;
    EXPECT_DOUBLE_EQ(kraft, 1.0) << c.what;
  }
}

// Codes must read back through a table filled the way the decoder fills it:
// every symbol's slots hold that symbol, and no two codes overlap.
TEST(CompressCodeLengths, AssignedCodesFillTheDecoderTable) {
  std::vector<uint32_t> freq(284);
  for (size_t s = 0; s < freq.size(); s++) freq[s] = (uint32_t)((s * 7919) % 97 + (s % 5 == 0 ? 0 : 1));
  std::vector<uint8_t> lengths(284);
  BuildCodeLengths(freq.data(), 284, 11, lengths.data());
  std::vector<uint16_t> codes(284);
  int last = 0;
  for (int s = 0; s < 284; s++)
    if (lengths[s]) last = s;
  AssignCodes(lengths.data(), last, 11, codes.data());
  std::vector<int> table(2048, -1);
  for (int s = 0; s <= last; s++) {
    if (!lengths[s]) continue;
    int span = 1 << (11 - lengths[s]);
    for (int k = 0; k < span; k++) {
      int slot = (codes[s] << (11 - lengths[s])) + k;
      ASSERT_EQ(table[slot], -1) << "codes overlap at slot " << slot;
      table[slot] = s;
    }
  }
  for (int slot = 0; slot < 2048; slot++) EXPECT_NE(table[slot], -1) << slot;
}

}  // namespace
