// Hand-made token sequences through the block writer and the stub's decoder:
// each symbol kind, the length bases at their distance thresholds and the
// move-to-front order of the recent distances, checked against a plain model.
#include <gtest/gtest.h>

#include <random>

#include "builder/compress/block_writer.h"
#include "compress_harness.h"

namespace {

struct Step {
  int recent;         // 0..3 a recent distance, -1 a new distance, -2 a literal run
  uint32_t distance;  // new distance (bytes back)
  int length;         // match length, or literal count
};

// Builds the tokens and, independently, the bytes they must produce.
void Build(const std::vector<Step>& steps, std::vector<LzToken>& tokens, std::vector<uint8_t>& expected) {
  std::mt19937 rng(7);
  std::vector<uint32_t> recent = {1, 1, 1, 1};  // distances, most recent first
  for (const Step& s : steps) {
    uint32_t distance;
    if (s.recent == -2) {
      for (int k = 0; k < s.length; k++) {
        uint8_t b = (uint8_t)rng();
        tokens.push_back(LiteralToken(b));
        expected.push_back(b);
      }
      continue;
    }
    if (s.recent == -1) {
      distance = s.distance;
      tokens.push_back(NewDistanceToken(distance - 1, s.length));
      recent.insert(recent.begin(), distance);
      recent.pop_back();
    } else {
      distance = recent[s.recent];
      tokens.push_back(RecentToken(s.recent, s.length));
      recent.erase(recent.begin() + s.recent);
      recent.insert(recent.begin(), distance);
    }
    for (int k = 0; k < s.length; k++) expected.push_back(expected[expected.size() - distance]);
  }
}

std::vector<uint8_t> Pack(const std::vector<LzToken>& tokens) {
  BitWriter bits;
  WriteBlocks(bits, tokens.data(), tokens.size(), kNeverSplit);
  bits.Finish();
  return bits.Bytes();
}

TEST(CompressTokens, EverySymbolKindDecodesAsModelled) {
  const std::vector<Step> steps = {
      {-2, 0, 9000},
      {-1, 1, 10},      // distance 1, overlapping: repeats one byte
      {-1, 2, 2},       // value 1, the shortest match
      {-1, 256, 2},     // value 255: base 2
      {-1, 257, 3},     // value 256: base 3
      {-1, 8192, 3},    // value 8191: base 3
      {-1, 8193, 4},    // value 8192: base 4
      {-1, 3, 256},     // base 2: longest 256
      {-1, 300, 257},   // base 3: longest 257
      {-1, 8500, 258},  // base 4: longest 258
      {2, 0, 3},        // recent k = 2: base 3
      {3, 0, 257},      // k = 3: longest 257
      {1, 0, 2},        // k = 1: base 2
      {0, 0, 256},      // k = 0: longest 256
      {-2, 0, 40},
      {3, 0, 5},
      {2, 0, 4},
  };
  std::vector<LzToken> tokens;
  std::vector<uint8_t> expected;
  Build(steps, tokens, expected);
  compress_test::DecoderRun run(4);
  std::vector<uint8_t> out;
  ASSERT_TRUE(run.Decode(Pack(tokens), expected.size(), out));
  EXPECT_EQ(out, expected);
}

// Tables where one symbol or none is used still get two codes: a block of
// literals only, and matches that all use one distance symbol.
TEST(CompressTokens, BlocksOfOneSymbolKind) {
  std::vector<LzToken> tokens;
  std::vector<uint8_t> expected;
  for (int k = 0; k < 70000; k++) tokens.push_back(LiteralToken('q'));
  expected.assign(70000, 'q');
  compress_test::DecoderRun run(0);
  std::vector<uint8_t> out;
  ASSERT_TRUE(run.Decode(Pack(tokens), expected.size(), out));
  EXPECT_EQ(out, expected);

  tokens.clear();
  expected.clear();
  Build({{-2, 0, 1}, {-1, 1, 200}, {0, 0, 200}, {0, 0, 200}}, tokens, expected);
  std::vector<uint8_t> out2;
  compress_test::DecoderRun run2(0);
  ASSERT_TRUE(run2.Decode(Pack(tokens), expected.size(), out2));
  EXPECT_EQ(out2, expected);
}

}  // namespace
