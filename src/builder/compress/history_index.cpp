#include "builder/compress/history_index.h"

#include <algorithm>
#include <cstdint>

HistoryIndex::HistoryIndex(uint32_t maxDistance, const MatchFinderConfig& config)
    : finder_(nullptr, SIZE_MAX, maxDistance, config), maxDistance_(maxDistance) {}

void HistoryIndex::Extend(const uint8_t* data, size_t end) {
  finder_.Rebind(data, end);
  size_t lookahead = finder_.InsertLookahead();
  // Of a long entry only the last window's worth is ever searched.
  size_t window = (size_t)maxDistance_ + 1;
  if (end > window + lookahead) indexed_ = std::max(indexed_, end - window - lookahead);
  for (; indexed_ + lookahead <= end; indexed_++) finder_.Insert(indexed_);
}

void HistoryIndex::Drop(size_t count) {
  finder_.Drop(count);
  indexed_ -= count;
}

MatchFinder* HistoryIndex::LiveFinder(const uint8_t* data, size_t historyLength, size_t totalLength) {
  size_t lookahead = finder_.InsertLookahead();
  if (lookahead == 4) return nullptr;  // chains: indexing afterwards costs little
  finder_.Rebind(data, totalLength);
  // The packing inserts every later position that has the bytes after it;
  // those that have not wait for the next entry.
  size_t ready = totalLength >= lookahead ? totalLength + 1 - lookahead : 0;
  for (; indexed_ < std::min(historyLength, ready); indexed_++) finder_.Insert(indexed_);
  indexed_ = std::max(indexed_, ready);
  return &finder_;
}

void HistoryIndex::Rebuild(const uint8_t* data, size_t end) {
  finder_.Forget();
  indexed_ = 0;
  Extend(data, end);
}
