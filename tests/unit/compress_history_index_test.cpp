// The index a solid archive keeps from entry to entry: entries packed against
// it decode through the stub's decoder, pack as small as entries that index
// their history afresh, and its matches are real even where the bytes after
// the indexed ones are not those it was built on.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "builder/compress/history_index.h"
#include "compress_harness.h"

namespace {

using compress_test::DecoderRun;

// Lines of a few hundred words with repeats far apart, in entries of very
// different sizes (many shorter than what the tree orders positions by).
std::vector<std::vector<uint8_t>> Entries(uint32_t seed) {
  static const char* words[] = {"setup ", "copies ", "the ", "files ", "of ", "a ", "program ",
                                "into ", "its ", "folder\r\n", "0x1F, ", "0x20, "};
  std::mt19937 rng(seed);
  std::vector<std::vector<uint8_t>> entries;
  for (int e = 0; e < 300; e++) {
    size_t size = e % 50 == 7 ? 20000 + rng() % 5000 : rng() % (e % 3 ? 300 : 3000);
    std::vector<uint8_t> entry;
    while (entry.size() < size) {
      const char* w = words[rng() % 12];
      entry.insert(entry.end(), w, w + std::strlen(w));
    }
    entry.resize(size);
    if (e % 11 == 5 && size > 64)  // noise that the next entries cannot match
      for (size_t i = 0; i < size; i += 2) entry[i] = (uint8_t)rng();
    entries.push_back(entry);
  }
  return entries;
}

enum class Index { Fresh, Kept, Live };

// Packs the entries as one solid run: each indexing its history afresh, or
// against a kept index, read only or extended by the packing itself,
// dropping the buffer's front a window at a time as the archive writer
// does; every entry is decoded and compared. Returns the packed bytes in all.
size_t PackRun(const std::vector<std::vector<uint8_t>>& entries, CompressOptions options, Index how) {
  std::unique_ptr<HistoryIndex> index = how != Index::Fresh ? MakeHistoryIndex(options) : nullptr;
  options.history = index.get();
  options.extendHistory = how == Index::Live;
  size_t keep = std::max<size_t>((size_t)1 << (10 + options.maxDictExponent), index ? index->DropUnit() : 1);
  DecoderRun run(options.maxDictExponent);
  std::vector<uint8_t> buffer, out;
  size_t total = 0;
  for (size_t e = 0; e < entries.size(); e++) {
    size_t history = buffer.size();
    buffer.insert(buffer.end(), entries[e].begin(), entries[e].end());
    std::vector<uint8_t> packed = CompressLz(buffer.data(), history, buffer.size(), options);
    total += packed.size();
    if (!entries[e].empty()) {
      bool same = run.Decode(packed, entries[e].size(), out) && out == entries[e];
      EXPECT_TRUE(same) << "entry " << e;
      if (!same) return total;
    }
    if (index) index->Extend(buffer.data(), buffer.size());
    if (buffer.size() >= 2 * keep) {
      size_t drop = (buffer.size() - keep) / keep * keep;
      if (index) drop = std::min(drop, index->Droppable());
      buffer.erase(buffer.begin(), buffer.begin() + (std::ptrdiff_t)drop);
      if (index) index->Drop(drop);
    }
  }
  return total;
}

TEST(HistoryIndex, SolidRunsDecodeAndPackAsSmallAsWithAFreshIndex) {
  std::vector<std::vector<uint8_t>> entries = Entries(1);
  for (int level : {1, 3, 6, 9}) {
    for (int exponent : {2, 12}) {  // 4 KB: the buffer's front is dropped many times
      SCOPED_TRACE("level " + std::to_string(level) + " exponent " + std::to_string(exponent));
      CompressOptions options;
      options.level = level;
      options.maxDictExponent = exponent;
      size_t fresh = PackRun(entries, options, Index::Fresh);
      // The greedy level may take a longer, farther match now and then.
      EXPECT_LE(PackRun(entries, options, Index::Kept), fresh + fresh / 50);
      EXPECT_LE(PackRun(entries, options, Index::Live), fresh + fresh / 50);
    }
  }
}

TEST(HistoryIndex, MatchesAreRealWhereTheBytesAfterTheIndexedOnesChanged) {
  std::vector<uint8_t> data;
  for (const std::vector<uint8_t>& e : Entries(2)) data.insert(data.end(), e.begin(), e.end());
  data.resize(60000);
  for (bool tree : {true, false}) {
    MatchFinderConfig config{1 << 20, kMaxMatch, false, tree};
    HistoryIndex index(65535, config);
    const size_t history = 40000;
    index.Extend(data.data(), history);
    ASSERT_LT(index.IndexedEnd(), history);
    ASSERT_GT(index.IndexedEnd(), history - kMaxMatch);
    // The entry after the history, and the history's last bytes, as a
    // filter might leave them: the indexed positions' order no longer holds.
    std::vector<uint8_t> changed = data;
    for (size_t i = index.IndexedEnd(); i < history + 200; i += 7) changed[i] ^= 0x5A;
    Match found[MatchFinder::kMaxMatches];
    size_t reported = 0;
    for (size_t pos = history; pos < changed.size(); pos++) {
      uint32_t best = 1;
      uint32_t room = (uint32_t)std::min<size_t>(kMaxMatch, changed.size() - pos);
      int count = index.Search(changed.data(), pos, changed.size(), room, 65535, found, 0, best);
      for (int k = 0; k < count; k++) {
        ASSERT_LE(found[k].distance, pos - 0);
        ASSERT_GE(found[k].distance, pos - index.IndexedEnd() + 1);
        ASSERT_EQ(MatchLength(&changed[pos], &changed[pos - found[k].distance], found[k].length), found[k].length)
            << (tree ? "tree" : "chain") << " at " << pos;
        ASSERT_TRUE(k == 0 || found[k].length > found[k - 1].length);
      }
      reported += (size_t)count;
    }
    EXPECT_GT(reported, 1000u) << (tree ? "tree" : "chain");
  }
}

// An entry packed with the index extended by its filtered bytes and then
// stored as it is: the index is built anew from what the dictionary holds,
// and the next entry, whose tree grows on it, still decodes.
TEST(HistoryIndex, RebuiltIndexServesTheNextEntry) {
  std::vector<std::vector<uint8_t>> entries = Entries(3);
  for (int level : {6, 9}) {
    CompressOptions options;
    options.level = level;
    std::unique_ptr<HistoryIndex> index = MakeHistoryIndex(options);
    options.history = index.get();
    options.extendHistory = true;
    DecoderRun run(12);
    std::vector<uint8_t> buffer, out;
    for (size_t e = 0; e < 60; e++) {
      size_t history = buffer.size();
      buffer.insert(buffer.end(), entries[e].begin(), entries[e].end());
      if (e % 4 == 3) {  // indexed with other bytes, then "stored"
        std::vector<uint8_t> filtered = buffer;
        for (size_t i = history; i < filtered.size(); i += 5) filtered[i] ^= 1;
        CompressLz(filtered.data(), history, filtered.size(), options);
        index->Rebuild(buffer.data(), buffer.size());
        std::vector<uint8_t> stored = entries[e];
        ASSERT_TRUE(run.Decode(stored, stored.size(), out, kMethodStored) || stored.empty());
        continue;
      }
      std::vector<uint8_t> packed = CompressLz(buffer.data(), history, buffer.size(), options);
      index->Extend(buffer.data(), buffer.size());
      if (entries[e].empty()) continue;
      ASSERT_TRUE(run.Decode(packed, entries[e].size(), out) && out == entries[e])
          << "level " << level << " entry " << e;
    }
  }
}

}  // namespace
