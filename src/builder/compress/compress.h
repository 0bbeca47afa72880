// The LZ77 + Huffman encoder for method 1: turns an entry's bytes into the
// packed bit stream the stub's decoder reads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "builder/compress/lz_format.h"

class HistoryIndex;

struct CompressOptions {
  // 1 = fastest (greedy), 9 = smallest (optimal parse, several passes).
  int level = 6;
  // Largest dictionary exponent n (window 2^(10+n) bytes) the entry may use;
  // 12 (4 MB) is the most the format allows. A smaller value bounds the
  // memory the stub needs for the whole archive.
  int maxDictExponent = 12;
  // Levels 6 to 9: find the matches on a thread of their own, a chunk ahead
  // of the parse (the same output; for callers that pack one entry at a time).
  bool findMatchesAside = false;
  // A solid archive's index of the bytes before the entry, kept from entry
  // to entry (MakeHistoryIndex): the entry searches it instead of indexing
  // its history again. Its positions are those of the data packed; it is
  // only read, and ignored for an entry without history, unless:
  HistoryIndex* history = nullptr;
  // This packing is the entry's only one and its bytes are those the
  // dictionary will hold: the index itself finds the entry's matches and
  // takes in its bytes as it goes (levels with trees), so that no byte is
  // indexed twice.
  bool extendHistory = false;
};

const int kMaxLzDictExponent = 12;

// Smallest exponent n with 2^(10+n) >= windowNeeded, at most kMaxLzDictExponent.
int DictExponentFor(size_t windowNeeded);

// The exponent an entry packed with these arguments needs, for the low four
// bits of MethodParams. Solid archives: the history counts as window.
int EntryDictExponent(size_t historyLength, size_t totalLength, const CompressOptions& options);

// The index for a solid archive whose entries are packed with these options:
// the level's finder over the window the options allow.
std::unique_ptr<HistoryIndex> MakeHistoryIndex(const CompressOptions& options);

// Receives packed bytes in order; called many times for one entry.
using PackedSink = std::function<void(const uint8_t* bytes, size_t count)>;

// data[0, historyLength) is what the decoder's dictionary already holds (the
// previous entries of a solid archive, in order); data[historyLength,
// totalLength) is the entry. Only the last 2^(10+n) bytes of the history
// matter. Working memory is bounded by the window, not by the entry's size.
// `leading` tokens (a mode change) go before the entry's own.
void CompressLzTo(const uint8_t* data, size_t historyLength, size_t totalLength,
                  const CompressOptions& options, const PackedSink& sink,
                  const std::vector<LzToken>& leading = {});

// The same, collected into one buffer (its size is the entry's AddSize).
std::vector<uint8_t> CompressLz(const uint8_t* data, size_t historyLength, size_t totalLength,
                                const CompressOptions& options, const std::vector<LzToken>& leading = {});

// The LZ77 segments of one method-2 entry, parsed in order into tokens: the
// recent distances and the match finder run on from one segment to the next
// as the decoder's state does, and each segment's tokens end exactly at its
// end (a mode change follows there). data[0, historyLength) is the history
// as for CompressLz; data holds what the decoder's dictionary will hold.
class LzSegmentParser {
 public:
  LzSegmentParser(const uint8_t* data, size_t historyLength, size_t totalLength, const CompressOptions& options);
  ~LzSegmentParser();
  // The ranges Parse will be given, in order, when the caller knows them: if
  // they follow each other from the history's end, and the options ask for
  // it, the matches are found on a thread of their own, a chunk ahead.
  // Call before the first Parse.
  void ExpectRanges(const std::vector<std::pair<size_t, size_t>>& ranges);
  // from >= the end of the previous segment.
  void Parse(size_t from, size_t to, std::vector<LzToken>& out);
  // What a division of token runs into blocks must save at this level
  // (kNeverSplit: the level never divides them).
  size_t SplitGainBits() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
