#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "common/crc32.h"
#include "decode/bit_input.h"
#include "decode_fixture.h"

using namespace fixture;

namespace {

// Delivers the packed bytes in pieces of at most `piece` bytes, the way a
// source does when an entry's data continues in the next volume.
class PieceSource : public PackedSource {
 public:
  PieceSource(const Bytes& data, i32 piece) : data_(data), piece_(piece) {}
  i32 ReadPacked(u8* buffer, i32 count) override {
    i32 n = std::min({count, piece_, (i32)(data_.size() - at_)});
    if (n > 0) memcpy(buffer, data_.data() + at_, (size_t)n);
    at_ += (size_t)n;
    calls_++;
    return n;
  }
  int calls_ = 0;

 private:
  Bytes data_;
  i32 piece_;
  size_t at_ = 0;
};

// Starts a bit stream over these packed bytes.
class BitStream : public ::testing::Test {
 protected:
  void Start(const Bytes& packed, i32 piece = 1 << 30) {
    source_.reset(new PieceSource(packed, piece));
    in_.reset(new TBitInput());
    StartBitInput(*in_, source_.get());
  }
  u32 ReadBits(i32 n) { return ::ReadBits(*in_, n); }
  u32 ReadNumber(i32 k) { return ::ReadNumber(*in_, k); }
  std::unique_ptr<PieceSource> source_;
  std::unique_ptr<TBitInput> in_;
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

TEST_F(BitStream, WindowFillsAndShortDeliveriesLeaveNoGap) {
  // Word i holds a distinct value, so any lost or repeated byte shows. Pieces
  // that split words (as a volume change may) and whole windows alike.
  Bytes packed;
  const u32 words = 3 * kWindowSize / 4 + 3;
  for (u32 i = 0; i < words; i++) AppendLe(packed, i * 0x9E3779B1u, 4);
  for (i32 piece : {1 << 30, 16384, 4093, 5, 1}) {
    SCOPED_TRACE(piece);
    Start(packed, piece);
    // 32-bit steps with a 5-bit offset, so every read straddles two words.
    ASSERT_EQ(ReadBits(5), 0u);
    for (u32 i = 0; i + 1 < words; i++) {
      u32 expected = ((i * 0x9E3779B1u) << 5) | ((i + 1) * 0x9E3779B1u) >> 27;
      ASSERT_EQ(ReadBits(32), expected) << "word " << i;
    }
    EXPECT_EQ(in_->Overrun, 0);
  }
}

TEST_F(BitStream, PastTheEndZerosThenOverrun) {
  // The last word came short: its missing bytes and everything after read as
  // zeros; once the padding is used up the input says it has overrun.
  Start(Bytes{0xFF, 0xFF, 0x12, 0x34, 0x56, 0x78});
  EXPECT_EQ(ReadBits(32), 0x3412FFFFu);
  EXPECT_EQ(ReadBits(32), 0x00007856u);
  for (i32 i = 0; i < kWindowPad / 4 - 1; i++) ASSERT_EQ(ReadBits(32), 0u);
  EXPECT_EQ(in_->Overrun, 0);
  EXPECT_EQ(ReadBits(32), 0u);
  EXPECT_EQ(ReadBits(32), 0u);
  EXPECT_EQ(in_->Overrun, 1);
}

TEST_F(BitStream, EmptyDataIsZeros) {
  Start(Bytes());
  EXPECT_EQ(ReadBits(20), 0u);
  EXPECT_EQ(in_->Overrun, 0);
}

TEST(SortWidths, EqualWidthsKeepTheFormatsOrder) {
  // Widths 2, 2, 1: symbol 2 gets code 0, then symbol 1 code 10 and symbol 0
  // code 11, not the other way round.
  THuffmanWork work;
  u16 widths[] = {2, 2, 1, 0};
  u16 table[4];
  ASSERT_TRUE(MakeDecodeTable(work, 2, 2, widths, table));
  EXPECT_EQ(std::vector<u16>(table, table + 4), (std::vector<u16>{2, 2, 1, 0}));

  // A larger case, traced by hand through the sort.
  u16 more[] = {3, 3, 3, 3, 2, 3, 3, 0};
  u16 big[8];
  ASSERT_TRUE(MakeDecodeTable(work, 3, 6, more, big));
  EXPECT_EQ(std::vector<u16>(big, big + 8), (std::vector<u16>{4, 4, 2, 1, 0, 6, 5, 3}));
}

TEST(SortWidths, SortsDescendingInsideItsRange) {
  std::mt19937 rng(7);
  u16 SortKeys[kSortSize], SortSymbols[kSortSize];
  for (int round = 0; round < 2000; round++) {
    int n = (int)(rng() % 290);
    std::vector<u16> keys(n + 1);
    for (auto& k : keys) k = (u16)(rng() % (round % 3 == 0 ? 3 : 16));
    for (int i = 0; i <= n; i++) {
      SortKeys[i] = keys[i];
      SortSymbols[i] = (u16)i;
    }
    SortKeys[n + 1] = 0;
    if (n > 0) SortWidths(SortKeys, SortSymbols, 0, n);
    for (int i = 0; i < n; i++) ASSERT_GE(SortKeys[i], SortKeys[i + 1]);
    for (int i = 0; i <= n; i++) ASSERT_EQ(SortKeys[i], keys[SortSymbols[i]]);
  }
}

TEST(MakeDecodeTable, CodesBeyondAFullTableAreIgnored) {
  // Codes go out shortest first, so a table can only fill up exactly; later
  // codes are dropped.
  THuffmanWork work;
  u16 widths[] = {1, 1, 1, 0};
  u16 table[4];
  EXPECT_TRUE(MakeDecodeTable(work, 1, 2, widths, table));
  EXPECT_EQ(table[0], 0);
  EXPECT_EQ(table[1], 1);
  u16 overfull[] = {1, 2, 1, 0};  // 1/2 + 1/2 fill the table before the 2-bit code
  EXPECT_TRUE(MakeDecodeTable(work, 2, 2, overfull, table));
}

TEST(MakeDecodeTable, SoleOrNoWidthFillsTheTable) {
  THuffmanWork work;
  u16 none[] = {0, 0, 0, 0};
  u16 table[8];
  ASSERT_TRUE(MakeDecodeTable(work, 3, 2, none, table));
  for (u16 s : table) EXPECT_EQ(s, table[0]);
  u16 sole[] = {0, 0, 2, 0};
  std::fill(table, table + 8, 0xEEEE);
  ASSERT_TRUE(MakeDecodeTable(work, 3, 2, sole, table));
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
  THuffmanWork work;
  ASSERT_TRUE(ReadWidths(*in_, work, 10, table, widths, 20));
  EXPECT_EQ(std::vector<u16>(widths, widths + sent.size()), sent);
  for (int i = (int)sent.size(); i < 20; i++) EXPECT_EQ(widths[i], 0);

  ASSERT_TRUE(ReadWidths(*in_, work, 10, table, widths, 30));
  for (int i = 0; i <= 20; i++) EXPECT_EQ(widths[i], 0);

  ASSERT_TRUE(ReadWidths(*in_, work, 10, table, widths, 5));
  EXPECT_EQ(std::vector<u16>(widths, widths + 6), std::vector<u16>(6, 2));
  EXPECT_EQ(ReadBits(12), 0x5A5u);
}

// The check value over every length up to a few folds and a long run, from
// every start within a word and with any register, against the definition
// bit by bit (the 16-byte folding and the tables must agree everywhere).
TEST(CheckValue, AnyLengthStartAndRegisterMatchesTheBitwiseDefinition) {
  std::mt19937 random(5);
  Bytes data(5000);
  for (u8& b : data) b = (u8)random();
  auto bitwise = [&](size_t from, size_t n, u32 reg) {
    for (size_t i = from; i < from + n; i++) {
      reg ^= data[i];
      for (int k = 0; k < 8; k++) reg = (reg & 1) ? (reg >> 1) ^ 0xEDB88320u : reg >> 1;
    }
    return reg;
  };
  std::vector<size_t> lengths;
  for (size_t n = 0; n <= 200; n++) lengths.push_back(n);
  for (size_t n : {255, 256, 257, 1023, 4093}) lengths.push_back(n);
  for (size_t n : lengths) {
    size_t from = n % 7;
    u32 start = n % 2 ? 0xFFFFFFFFu : (u32)random();
    u32 reg = start;
    UpdateCrc(data.data() + from, (i32)n, reg);
    ASSERT_EQ(reg, bitwise(from, n, start)) << n;
  }
}

}  // namespace
