// Finds earlier occurrences of the bytes at a position within the window:
// hash chains over 4-byte prefixes (fast levels), or per 4-byte hash a binary
// search tree of the window's positions ordered by the bytes that follow
// them (high levels: every match length is found in one descent, and long
// repeats cost no more than short ones), plus the latest 3-byte and 2-byte
// occurrences for the short matches that only near distances allow.
// Memory: a chain link (or two tree links) per window byte and fixed head tables.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

struct Match {
  uint32_t length;
  uint32_t distance;  // 1.. window
};

struct MatchFinderConfig {
  int chainDepth;    // candidates examined per position
  int niceLength;    // a match this long ends the search
  bool shortMatches; // look for 2- and 3-byte matches too
  bool binaryTree = false;  // trees instead of chains (FindAll and Insert only)
};

// Bytes equal at a and b, up to limit.
inline uint32_t MatchLength(const uint8_t* a, const uint8_t* b, uint32_t limit) {
  uint32_t n = 0;
  while (n + 8 <= limit) {
    uint64_t x, y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) return n + (__builtin_ctzll(x ^ y) >> 3);
    n += 8;
  }
  while (n < limit && a[n] == b[n]) n++;
  return n;
}

class HistoryIndex;

class MatchFinder {
 public:
  // data[0, end) is all the finder may read; distances stay within maxDistance.
  // Positions below `begin` are never inserted (the links are sized to the
  // span from there): an entry whose history is indexed elsewhere starts there.
  MatchFinder(const uint8_t* data, size_t end, uint32_t maxDistance, const MatchFinderConfig& config,
              size_t begin = 0);

  // Adds position pos to the chains (positions must come in increasing order).
  void Insert(size_t pos);

  // Adds the positions [from, to) of the history (the bytes before the entry,
  // which the decoder already holds), before any of the entry's. With trees,
  // history goes into plain chains instead, searched after the tree for
  // longer matches: a solid archive's history is a whole window long for
  // every entry, and a chain link costs far less than a tree descent.
  void InsertHistory(size_t from, size_t to);
  // Only the 2- and 3-byte heads for positions [from, to) of the history
  // (which an index searched with SearchHistoryIn holds for longer matches).
  void NoteShortMatches(size_t from, size_t to) {
    for (size_t pos = from; pos < to && pos + 4 <= end_; pos++) UpdateShortHeads(pos);
  }

  // Matches at pos with strictly increasing lengths (each the nearest found
  // for its length), up to maxLength; inserts pos. Returns the count.
  int FindAll(size_t pos, uint32_t maxLength, Match* out);

  // The longest match at pos (length 0 when none of 4 bytes or more); inserts pos.
  Match FindLongest(size_t pos, uint32_t maxLength);

  // Searches `history` too, after the finder's own positions and history
  // chains: the index a solid archive keeps of the bytes before the entry.
  void SearchHistoryIn(const HistoryIndex* history) { index_ = history; }

  // For a finder kept across entries: the caller's buffer moved or grew
  // (data[0, end) as before, with the same bytes where they were indexed).
  void Rebind(const uint8_t* data, size_t end) {
    data_ = data;
    end_ = end;
  }
  // The caller dropped `count` bytes from the front of its buffer, a
  // multiple of LinkSpan(); every position moves down by that much.
  void Drop(size_t count) { base_ -= count; }
  size_t LinkSpan() const { return chainSize_; }
  // Empties the finder: nothing inserted before is found again.
  void Forget();

  // Matches at pos longer than `best`, looked up without changing the finder
  // and every candidate compared in full (so the bytes after the indexed
  // ones may differ from those the finder was built on). data has the
  // finder's positions; data[pos, end) is what a match may cover.
  int SearchFrozen(const uint8_t* data, size_t pos, size_t end, uint32_t maxLength, uint32_t maxDistance,
                   Match* out, int found, uint32_t& best) const;

  // Positions the tree (or chain) holds are those with this many bytes after them.
  uint32_t InsertLookahead() const;

  static const int kMaxMatches = 64;

 private:
  uint32_t Hash4(size_t pos) const;
  uint32_t HashAt(const uint8_t* p) const;
  int IndexSearch(size_t pos, uint32_t maxLength, Match* out, int found, uint32_t& best);
  uint32_t Hash3(uint32_t three) const;  // of the low 3 bytes
  uint32_t Hash2(uint32_t three) const;  // of the low 2 bytes
  void Rebase();
  // Walks pos's tree, re-rooting it at pos; reports matches when out is set.
  int TreeWalk(size_t pos, uint32_t maxLength, Match* out, int found, uint32_t& best);
  // The last bytes of the input: compared without the tree's ordering, not inserted.
  int TailSearch(size_t pos, uint32_t maxLength, Match* out, int found, uint32_t& best);
  void UpdateShortHeads(size_t pos);
  int HistorySearch(size_t pos, uint32_t maxLength, Match* out, int found, uint32_t& best);

  const uint8_t* data_;
  size_t end_;
  uint32_t maxDistance_;
  MatchFinderConfig config_;
  uint32_t windowMask_;
  // Stored positions are pos - base_ + 1, 0 = empty, so 32 bits cover any input.
  size_t base_ = 0;
  int hash4Bits_;
  int shortBits_ = 0;
  std::vector<uint32_t> head4_, head3_, head2_;
  // Never cleared: a link is only read for a position that wrote it.
  // Trees: links 2i (smaller) and 2i+1 (greater) belong to position i.
  std::unique_ptr<uint32_t[]> chain_;
  size_t chainSize_;
  size_t chainLinks_;
  // Trees only: the chains of the history positions, below historyEnd_.
  size_t historyEnd_ = 0;
  std::vector<uint32_t> historyHead_;
  std::unique_ptr<uint32_t[]> historyChain_;
  const HistoryIndex* index_ = nullptr;
};
