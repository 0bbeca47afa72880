#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "decode/bit_input.h"
#include "decode/lz_decoder.h"
#include "decode_fixture.h"

using namespace fixture;

namespace {

// Opens an archive whose only entry holds these packed bytes and starts its bit stream.
class BitStream : public ::testing::Test {
 protected:
  void Start(const Bytes& packed) {
    archive_.Add(EntryOf(1, 0), packed);
    archive_.Open();
    ASSERT_TRUE(ReadHeader());
    StartBitInput();
  }
  EntryArchive archive_;
};

TEST_F(BitStream, FirstBitIsTheTopBitOfTheFourthByte) {
  Start(Bytes{0x00, 0x00, 0x00, 0x80, 0x12, 0x34, 0x56, 0x78});
  EXPECT_EQ(ReadBits(1), 1u);
  EXPECT_EQ(ReadBits(31), 0u);
  EXPECT_EQ(ReadBits(32), 0x78563412u);
}

TEST_F(BitStream, ReadNumberCountsOnesAfterItsBits) {
  struct Case {
    int k;
    u32 bits, width;
    u32 expected;
  } cases[] = {{0, 0b110, 3, 2}, {3, 0b1010, 4, 5}, {3, 0b10110, 5, 13}};
  BitWriter w;
  for (const Case& c : cases) w.Put(c.bits, (int)c.width);
  w.Put(0xABC, 12);
  Start(w.Data());
  for (const Case& c : cases) EXPECT_EQ(ReadNumber(c.k), c.expected) << c.k;
  EXPECT_EQ(ReadBits(12), 0xABCu);
}

TEST_F(BitStream, RefillKeepsTheLastTwoWordsAndContinues) {
  // Word i holds i, so any lost or repeated word shows.
  Bytes packed;
  const u32 words = 3 * kBitBufferWords;
  for (u32 i = 0; i < words; i++) AppendLe(packed, i * 0x9E3779B1u, 4);
  Start(packed);
  // Consume in 32-bit steps, with a 5-bit offset so every read straddles two words.
  EXPECT_EQ(ReadBits(5), 0u);
  for (u32 i = 0; i + 1 < words; i++) {
    u32 expected = ((i * 0x9E3779B1u) << 5) | ((i + 1) * 0x9E3779B1u) >> 27;
    ASSERT_EQ(ReadBits(32), expected) << "word " << i;
  }
}

TEST_F(BitStream, CrossingIntoWord4094RefillsOnce) {
  Bytes packed;
  for (u32 i = 0; i < kBitBufferWords + 10; i++) AppendLe(packed, i, 4);
  Start(packed);
  for (int i = 0; i < 4093; i++) SkipBits(32);
  EXPECT_EQ(WordIndex, 4093);
  SkipBits(16);
  EXPECT_EQ(BitWindow, (4093u << 16) | (4094u >> 16));
  SkipBits(16);
  EXPECT_EQ(WordIndex, 0);  // word 4094, moved to the front
  EXPECT_EQ(BitWindow, 4094u);
  EXPECT_EQ(ReadBits(32), 4094u);
  EXPECT_EQ(ReadBits(32), 4095u);
  EXPECT_EQ(ReadBits(32), 4096u);
}

TEST_F(BitStream, ShortPackedDataIsNoReadError) {
  Start(Bytes{1, 2, 3});
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_EQ(DataLeft, 0);
}

TEST(SortWidths, EqualWidthsKeepTheFormatsOrder) {
  // Widths 2, 2, 1: symbol 2 gets code 0, then symbol 1 code 10 and symbol 0
  // code 11, not the other way round.
  u16 widths[] = {2, 2, 1, 0};
  u16 table[4];
  ASSERT_TRUE(MakeDecodeTable(2, 2, widths, table));
  EXPECT_EQ(std::vector<u16>(table, table + 4), (std::vector<u16>{2, 2, 1, 0}));

  // A larger case, traced by hand through the sort.
  u16 more[] = {3, 3, 3, 3, 2, 3, 3, 0};
  u16 big[8];
  ASSERT_TRUE(MakeDecodeTable(3, 6, more, big));
  EXPECT_EQ(std::vector<u16>(big, big + 8), (std::vector<u16>{4, 4, 2, 1, 0, 6, 5, 3}));
}

TEST(SortWidths, SortsDescendingInsideItsRange) {
  std::mt19937 rng(7);
  for (int round = 0; round < 2000; round++) {
    int n = (int)(rng() % 290);
    std::vector<u16> keys(n + 1);
    for (auto& k : keys) k = (u16)(rng() % (round % 3 == 0 ? 3 : 16));
    for (int i = 0; i <= n; i++) {
      SortKeys[i] = keys[i];
      SortSymbols[i] = (u16)i;
    }
    SortKeys[n + 1] = 0;
    if (n > 0) SortWidths(0, n);
    for (int i = 0; i < n; i++) ASSERT_GE(SortKeys[i], SortKeys[i + 1]);
    for (int i = 0; i <= n; i++) ASSERT_EQ(SortKeys[i], keys[SortSymbols[i]]);
  }
}

TEST(MakeDecodeTable, CodesBeyondAFullTableAreIgnored) {
  // Codes go out shortest first, so a table can only fill up exactly; later
  // codes are dropped and the step goes on.
  u16 widths[] = {1, 1, 1, 0};
  u16 table[2];
  Produced = 3;
  ProduceLimit = 700;
  EXPECT_TRUE(MakeDecodeTable(1, 2, widths, table));
  EXPECT_EQ(table[0], 0);
  EXPECT_EQ(table[1], 1);
  EXPECT_EQ(Produced, 3);
}

TEST(MakeDecodeTable, SoleOrNoWidthFillsTheTable) {
  u16 none[] = {0, 0, 0, 0};
  u16 table[8];
  ASSERT_TRUE(MakeDecodeTable(3, 2, none, table));
  for (u16 s : table) EXPECT_EQ(s, table[0]);
  u16 sole[] = {0, 0, 2, 0};
  std::fill(table, table + 8, 0xEEEE);
  ASSERT_TRUE(MakeDecodeTable(3, 2, sole, table));
  EXPECT_EQ(table[0], 2);
  EXPECT_EQ(table[1], 2);
  EXPECT_EQ(table[2], 0xEEEE);  // unreached entries keep what they held
}

TEST_F(BitStream, ReadWidthsRoundTripsAndCutsTheCount) {
  std::vector<u16> sent = {3, 0, 0, 5, 1, 11, 11, 2, 0, 0, 0, 0, 0, 0, 7};
  BitWriter w;
  PutWidths(w, sent);
  // up 0: every width code is a run of zeros.
  w.Put(20, 9);
  w.Put(3, 4);
  w.Put(0, 4);
  w.Put(1, 3);  // the one width code, 1 bit long
  for (int runs = 0; runs < 2; runs++) {
    w.Put(0, 1);
    w.Put(15, 4);
  }
  // A count above the alphabet: the spare entry takes the extra width.
  PutWidths(w, std::vector<u16>(6, 2));
  w.Put(0x5A5, 12);
  Start(w.Data());

  u16 widths[32];
  u16 table[1024];
  ASSERT_TRUE(ReadWidths(10, table, widths, 20));
  EXPECT_EQ(std::vector<u16>(widths, widths + sent.size()), sent);
  for (int i = (int)sent.size(); i < 20; i++) EXPECT_EQ(widths[i], 0);

  ASSERT_TRUE(ReadWidths(10, table, widths, 30));
  for (int i = 0; i <= 20; i++) EXPECT_EQ(widths[i], 0);

  ASSERT_TRUE(ReadWidths(10, table, widths, 5));
  EXPECT_EQ(std::vector<u16>(widths, widths + 6), std::vector<u16>(6, 2));
  EXPECT_EQ(ReadBits(12), 0x5A5u);
}

}  // namespace
