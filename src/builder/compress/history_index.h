// The index of a solid archive's history, kept from entry to entry. Each
// entry's own finder searches it as it stands, so no entry indexes the
// megabytes before it again: every byte of the archive is indexed once,
// after the entry that holds it has been packed (with the bytes the
// decoder's dictionary holds, filtered ones included).
// Memory: the window's links (two per byte with trees) and a fixed head table.
#pragma once
#include <cstddef>
#include <cstdint>

#include "builder/compress/match_finder.h"

class HistoryIndex {
 public:
  HistoryIndex(uint32_t maxDistance, const MatchFinderConfig& config);

  // data[0, end) is the dictionary's content so far, in the caller's buffer:
  // indexes the positions not yet indexed that have the bytes after them
  // the index orders by (the last few wait for the next entry).
  void Extend(const uint8_t* data, size_t end);
  // The caller dropped `count` bytes, at most Droppable(), from the front of
  // its buffer; every position moves down by that much.
  void Drop(size_t count);
  size_t DropUnit() const { return finder_.LinkSpan(); }
  // The most the caller may drop: whole units that no position still to be
  // indexed or searched can reach.
  size_t Droppable() const {
    size_t unit = DropUnit();
    return indexed_ > maxDistance_ ? (indexed_ - maxDistance_) / unit * unit : 0;
  }
  // Positions below this are in the index.
  size_t IndexedEnd() const { return indexed_; }

  // The finder of an entry that is packed once, with the bytes the
  // dictionary will hold: the index itself, trees only (nullptr else). The
  // history's last positions go in first; the entry's go in as the packing
  // finds its matches, so that no byte is indexed twice. data[0, total) is
  // the window as for Extend, the entry after the history.
  MatchFinder* LiveFinder(const uint8_t* data, size_t historyLength, size_t totalLength);
  // The bytes an entry packed with LiveFinder was indexed with are not what
  // the dictionary holds (it was stored after all): indexes the window anew.
  void Rebuild(const uint8_t* data, size_t end);

  // Matches at pos longer than `best`, within maxDistance; data has the
  // index's positions, with the history's bytes, and a match may cover
  // data[pos, end). Safe from several threads while nothing extends it.
  int Search(const uint8_t* data, size_t pos, size_t end, uint32_t maxLength, uint32_t maxDistance, Match* out,
             int found, uint32_t& best) const {
    return finder_.SearchFrozen(data, pos, end, maxLength, maxDistance, out, found, best);
  }

 private:
  MatchFinder finder_;
  uint32_t maxDistance_;
  size_t indexed_ = 0;
};
