// The match finders against a brute-force search: every reported match is
// real and within the window, lengths rise, and with the search depth
// unbounded the tree (and the history's chains) find the longest match there is.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "builder/compress/match_finder.h"
#include "decode/format.h"

namespace {

// Each byte depends on the kind. "few letters" uses three letters. "long runs" uses 900 sevens per
// 1500 bytes, then random 0s and 1s. "repeated block" uses 700 random bytes, then copies from 700
// back, shifted by one about once in fifty. Any other kind leaves zeros.
std::vector<uint8_t> Sample(const char* kind, size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> data(size);
  std::string k = kind;
  for (size_t i = 0; i < size; i++) {
    if (k == "few letters") data[i] = (uint8_t)('a' + rng() % 3);
    if (k == "long runs") data[i] = (uint8_t)(i % 1500 < 900 ? 7 : rng() % 2);
    if (k == "repeated block") data[i] = i < 700 ? (uint8_t)rng() : data[i - 700 + (rng() % 50 == 0 ? 1 : 0)];
  }
  return data;
}

// Tries every start within maxDistance before pos, with each length capped at limit. For pos 100
// and maxDistance 300, starts 0 to 99 are compared.
uint32_t LongestBruteForce(const std::vector<uint8_t>& d, size_t pos, uint32_t maxDistance, uint32_t limit) {
  uint32_t best = 0;
  for (size_t c = pos > maxDistance ? pos - maxDistance : 0; c < pos; c++)
    best = std::max(best, MatchLength(&d[pos], &d[c], limit));
  return best;
}

TEST(MatchFinder, TreeFindsTheLongestAndOnlyRealMatches) {
  struct Case {
    const char* kind;
    uint32_t maxDistance;
    size_t history;  // bytes before the entry, in the history chains
  };
  for (Case c : {Case{"few letters", 4095, 0}, Case{"long runs", 1023, 0}, Case{"repeated block", 65535, 0},
                 Case{"few letters", 300, 0}, Case{"repeated block", 4095, 2500}, Case{"long runs", 1023, 2000}}) {
    // Seeding with maxDistance gives each case its own data.
    std::vector<uint8_t> data = Sample(c.kind, 6000, c.maxDistance);
    MatchFinder finder(data.data(), data.size(), c.maxDistance, {1 << 30, kMaxMatch, true, true});
    // Bytes before c.history enter only through InsertHistory and are never searched from. The
    // loop below starts behind them.
    finder.InsertHistory(0, c.history);
    Match found[MatchFinder::kMaxMatches];
    for (size_t pos = c.history; pos < data.size(); pos++) {
      // Every third position only inserted, as inside a long match.
      if (pos % 3 == 1) {
        finder.Insert(pos);
        continue;
      }
      // Near the end, room shrinks to the bytes left. At pos 5990 it is 10.
      uint32_t room = (uint32_t)std::min<size_t>(kMaxMatch, data.size() - pos);
      int count = finder.FindAll(pos, room, found);
      uint32_t previous = 0;
      for (int k = 0; k < count; k++) {
        ASSERT_GT(found[k].length, previous) << c.kind << " at " << pos;
        ASSERT_GE(found[k].distance, 1u);
        ASSERT_LE(found[k].distance, std::min<size_t>(c.maxDistance, pos));
        ASSERT_EQ(MatchLength(&data[pos], &data[pos - found[k].distance], found[k].length), found[k].length)
            << c.kind << " at " << pos;
        previous = found[k].length;
      }
      // Only positions where the brute force finds at least 4 bytes are held to the longest
      // length.
      uint32_t longest = pos + 4 <= data.size() ? LongestBruteForce(data, pos, c.maxDistance, room) : 0;
      if (longest >= 4) ASSERT_EQ(previous, longest) << c.kind << " at " << pos;
    }
  }
}

// In a run of one letter, every earlier position matches as far as the asked limit allows. The
// limit of 10 must cap each length even though longer matches exist.
TEST(MatchFinder, ShorterLimitCapsTheReportedLength) {
  std::vector<uint8_t> data(2000, 'x');
  MatchFinder finder(data.data(), data.size(), 4095, {48, kMaxMatch, false, true});
  Match found[MatchFinder::kMaxMatches];
  for (size_t pos = 0; pos < 1000; pos++) {
    int count = finder.FindAll(pos, 10, found);
    for (int k = 0; k < count; k++) ASSERT_LE(found[k].length, 10u);
    // At pos 0 nothing precedes, so count may be zero and found[count - 1] would not exist.
    if (pos > 0) ASSERT_EQ(found[count - 1].length, 10u) << pos;
  }
}

}  // namespace
