/*
 * Round-trips CompressLz output through the shared DecoderRun harness and compares the decoded
 * bytes with the input. ExpectRoundTrip packs the bytes after `history` and sizes the decoder with
 * EntryDictExponent. When there is history, it first decodes that history as an earlier entry of
 * the same run, so the dictionary holds it. The tests cover edge-case inputs at every level, tiny
 * windows, entries that repeat their history, identical output with findMatchesAside, solid runs
 * of small entries, and the window-exponent rules.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>

#include "compress_harness.h"

namespace {

using compress_test::DecoderRun;

// Each byte is a draw modulo `alphabet`, so an alphabet of 4 gives only the values 0 to 3.
std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed, int alphabet = 256) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = (uint8_t)(rng() % alphabet);
  return v;
}

std::vector<uint8_t> TextLike(size_t n, uint32_t seed) {
  static const char* words[] = {"the ", "installer ", "copies ", "files ", "into ", "a ",
                                "folder ", "and ", "writes ", "registry ", "entries ", "\r\n"};
  std::mt19937 rng(seed);
  std::vector<uint8_t> v;
  while (v.size() < n) {
    const char* w = words[rng() % 12];
    v.insert(v.end(), w, w + std::strlen(w));
  }
  v.resize(n);
  return v;
}

// A path that cannot be opened reads as zero bytes, which SomeBinary treats as absent.
std::vector<uint8_t> FileBytes(const char* path, size_t limit) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> v((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (v.size() > limit) v.resize(limit);
  return v;
}

// A real Windows binary when one is on this machine, else generated stand-in data.
std::vector<uint8_t> SomeBinary(size_t limit) {
  // The first path that yields any bytes wins, so which binary is tested depends on the machine.
  for (const char* p : {"/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/kernelbase.dll",
                        "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/user32.dll", "/bin/bash"}) {
    std::vector<uint8_t> v = FileBytes(p, limit);
    if (!v.empty()) return v;
  }
  // The fallback is seeded, so it is the same on every run: 16 symbols, which LZ77 packs only a
  // little.
  return RandomBytes(limit, 99, 16);
}

void ExpectRoundTrip(const std::vector<uint8_t>& data, size_t history, int level, int maxExponent,
                     const char* what) {
  CompressOptions options;
  options.level = level;
  options.maxDictExponent = maxExponent;
  std::vector<uint8_t> packed = CompressLz(data.data(), history, data.size(), options);
  // The decoder's dictionary must use the exponent the packer chose for this entry, or distances
  // near the window's edge would decode wrongly.
  int exponent = EntryDictExponent(history, data.size(), options);
  DecoderRun run(exponent);
  // The history reaches the dictionary as a solid archive's earlier entry would.
  if (history) {
    // The history is packed alone from offset 0, and its decoded bytes are discarded; decoding it
    // only fills the dictionary.
    std::vector<uint8_t> first = CompressLz(data.data(), 0, history, options), ignored;
    ASSERT_TRUE(run.Decode(first, history, ignored));
  }
  std::vector<uint8_t> out;
  ASSERT_TRUE(run.Decode(packed, data.size() - history, out)) << what << " level " << level;
  ASSERT_EQ(out.size(), data.size() - history) << what << " level " << level;
  EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin() + history))
      << what << " level " << level << " exponent " << exponent;
}

TEST(CompressRoundTrip, TableOfInputsAtEveryLevel) {
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
  };
  std::vector<uint8_t> runs(70000, 'a');
  // A differing byte every 1000 bytes splits the run, so matches must stop and restart. For
  // example, index 1000 becomes 232, the low byte of 1000.
  for (size_t i = 0; i < runs.size(); i += 1000) runs[i] = (uint8_t)i;
  std::vector<uint8_t> overlapping;
  // Period 3 gives matches whose source overlaps the bytes being copied, at distance 3.
  for (int i = 0; i < 5000; i++) overlapping.push_back("xyz"[i % 3]);
  const Case cases[] = {
      {"empty", {}},
      {"one byte", {0x42}},
      {"two bytes", {7, 7}},
      {"zeros", std::vector<uint8_t>(100000, 0)},
      {"runs", runs},
      {"period 3", overlapping},
      {"random", RandomBytes(50000, 1)},
      {"small alphabet", RandomBytes(60000, 2, 4)},
      {"text", TextLike(200000, 3)},
      {"binary", SomeBinary(300000)},
  };
  for (const Case& c : cases)
    for (int level : {1, 3, 5, 6, 9}) ExpectRoundTrip(c.data, 0, level, 12, c.what);
}

// Blocks fill the decoder's 16 KB steps and its 4094-word refills at every
// phase; the smallest windows make distances wrap the dictionary.
TEST(CompressRoundTrip, SmallWindowsAndLongEntries) {
  std::vector<uint8_t> text = TextLike(400000, 4);
  for (int exponent : {0, 1, 3}) ExpectRoundTrip(text, 0, 6, exponent, "text, small window");
  ExpectRoundTrip(text, 0, 1, 0, "text, small window, fast");
  // At exponent 2 the window is 4096 bytes, so almost all of the 2 MB lies outside it.
  std::vector<uint8_t> binary = SomeBinary(2000000);
  ExpectRoundTrip(binary, 0, 2, 2, "binary larger than the window");
}

TEST(CompressRoundTrip, HistoryIsReferencedButNotSent) {
  std::vector<uint8_t> data = RandomBytes(30000, 5);
  std::vector<uint8_t> entry(data.begin(), data.begin() + 20000);
  // The second part copies bytes from 30000 back, so random data only shrinks through history
  // matches.
  data.insert(data.end(), entry.begin(), entry.end());  // the entry repeats its history
  for (int level : {1, 6, 9}) {
    ExpectRoundTrip(data, 30000, level, 12, "with history");
    CompressOptions options;
    options.level = level;
    size_t withHistory = CompressLz(data.data(), 30000, data.size(), options).size();
    size_t alone = CompressLz(entry.data(), 0, entry.size(), options).size();
    // Random bytes barely pack on their own, so a tenfold gap shows the history was referenced
    // rather than resent.
    EXPECT_LT(withHistory * 10, alone) << "level " << level;
  }
}

// The finder on its own thread, a chunk ahead, hands the parser the same
// matches: the output is the same bytes, with and without history.
TEST(CompressRoundTrip, MatchesFoundAsideGiveTheSameBytes) {
  std::vector<uint8_t> data = TextLike(150000, 8);
  std::vector<uint8_t> binary = SomeBinary(300000);
  data.insert(data.end(), binary.begin(), binary.end());
  for (int level : {6, 9}) {
    // A history of 100000 ends inside the text, before the binary part begins.
    for (size_t history : {(size_t)0, (size_t)100000}) {
      CompressOptions options;
      options.level = level;
      std::vector<uint8_t> plain = CompressLz(data.data(), history, data.size(), options);
      options.findMatchesAside = true;
      EXPECT_EQ(CompressLz(data.data(), history, data.size(), options), plain)
          << "level " << level << " history " << history;
    }
  }
}

TEST(CompressRoundTrip, SolidRunOfManySmallEntries) {
  std::vector<uint8_t> all = TextLike(60000, 6);
  for (int level : {1, 9}) {
    CompressOptions options;
    options.level = level;
    // One decoder serves the whole run, so its window is sized once for all 60000 bytes.
    DecoderRun run(DictExponentFor(all.size()));
    size_t start = 0;
    std::mt19937 rng(level);
    while (start < all.size()) {
      // `rng() % 3000` can be 0, which makes an empty entry that must still decode.
      size_t end = std::min(all.size(), start + rng() % 3000);
      std::vector<uint8_t> packed = CompressLz(all.data(), start, end, options);
      // No entry may ask for a larger window than the run's decoder was given.
      EXPECT_LE(EntryDictExponent(start, end, options), DictExponentFor(all.size()));
      std::vector<uint8_t> out;
      ASSERT_TRUE(run.Decode(packed, end - start, out));
      ASSERT_TRUE(out.size() == end - start &&
                  std::equal(out.begin(), out.end(), all.begin() + start))
          << "entry at " << start << " level " << level;
      start = end;
    }
  }
}

// The window is 1024 << exponent, and the smallest one that covers the need is chosen: 1025 needs
// 2048, so 1; 4096 gives 2. The exponent is capped at 12.
TEST(CompressDictExponent, SmallestWindowThatCovers) {
  struct {
    size_t need;
    int exponent;
  } cases[] = {{0, 0}, {1024, 0}, {1025, 1}, {4096, 2}, {1 << 22, 12}, {(1 << 22) + 1, 12}, {1u << 31, 12}};
  for (auto c : cases) EXPECT_EQ(DictExponentFor(c.need), c.exponent) << c.need;
  CompressOptions options;
  options.maxDictExponent = 5;
  // A 1 MB need would be exponent 10, but maxDictExponent caps it at 5.
  EXPECT_EQ(EntryDictExponent(0, 1 << 20, options), 5);
  // History and entry together span 2000 bytes, so the window is 2048 bytes, exponent 1.
  EXPECT_EQ(EntryDictExponent(1000, 2000, options), 1);
}

}  // namespace
