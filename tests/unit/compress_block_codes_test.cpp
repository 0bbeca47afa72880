// A small block's code lengths are chosen with their tables: a flatter code
// whose widths cost fewer bits to send wins where the symbols lose less than
// that, the block writes exactly the bits it was priced at, and the stub's
// decoder reads it back.
#include <gtest/gtest.h>

#include <random>

#include "builder/compress/block_writer.h"
#include "builder/compress/code_table.h"
#include "builder/compress/huffman.h"
#include "compress_harness.h"

namespace {

// What the block would cost with plain length-limited codes of every alphabet.
size_t PlainBits(const std::vector<LzToken>& tokens) {
  uint32_t mainFreq[kMainSymbols] = {}, lengthFreq[kLengthSymbols] = {};
  size_t bits = kSymbolCountBits;
  for (const LzToken& t : tokens) {
    mainFreq[t.main]++;
    if (t.IsMatch()) lengthFreq[t.lengthSymbol]++;
    bits += t.extraBits;
  }
  uint8_t mainLengths[kMainSymbols], lengthLengths[kLengthSymbols];
  BuildCodeLengths(mainFreq, kMainSymbols, kLzTableBits, mainLengths);
  BuildCodeLengths(lengthFreq, kLengthSymbols, kLzTableBits, lengthLengths);
  bits += CodeTableBits(mainLengths, kMainSymbols) + CodeTableBits(lengthLengths, kLengthSymbols);
  for (int s = 0; s < kMainSymbols; s++) bits += (size_t)mainFreq[s] * mainLengths[s];
  for (int s = 0; s < kLengthSymbols; s++) bits += (size_t)lengthFreq[s] * lengthLengths[s];
  return bits;
}

// Literals with a skewed spread over many letters and matches of many lengths
// at a few distances, as a small text file's block has them.
void SmallBlock(size_t literals, uint32_t seed, std::vector<LzToken>& tokens, std::vector<uint8_t>& bytes) {
  std::mt19937 rng(seed);
  std::geometric_distribution<int> skew(0.08);
  for (size_t i = 0; i < literals; i++) {
    uint8_t b = (uint8_t)(' ' + std::min(skew(rng), 90));
    tokens.push_back(LiteralToken(b));
    bytes.push_back(b);
    if (i % 9 == 8 && bytes.size() > 40) {
      int length = 3 + (int)(rng() % 30);
      uint32_t distance = 1 + rng() % 40;
      tokens.push_back(NewDistanceToken(distance - 1, length));
      for (int k = 0; k < length; k++) bytes.push_back(bytes[bytes.size() - distance]);
    }
  }
}

TEST(CompressBlockCodes, SmallBlocksCostLessThanWithPlainCodesAndDecode) {
  size_t smaller = 0;
  for (size_t literals : {60, 200, 700, 3000}) {
    for (uint32_t seed = 1; seed <= 3; seed++) {
      SCOPED_TRACE(std::to_string(literals) + " literals, seed " + std::to_string(seed));
      std::vector<LzToken> tokens;
      std::vector<uint8_t> expected, out;
      SmallBlock(literals, seed, tokens, expected);
      size_t priced = BlockBits(tokens.data(), tokens.size());
      size_t plain = PlainBits(tokens);
      EXPECT_LE(priced, plain);
      smaller += priced < plain;
      BitWriter bits;
      WriteBlock(bits, tokens.data(), tokens.size());
      EXPECT_EQ(bits.BitCount(), priced);
      bits.Finish();
      compress_test::DecoderRun run(4);
      ASSERT_TRUE(run.Decode(bits.Bytes(), expected.size(), out));
      EXPECT_TRUE(out == expected);
    }
  }
  EXPECT_GE(smaller, 3u);
}

}  // namespace
