#include "builder/compress/history_index.h"

#include <cstdint>

namespace {

// The entry's own finder keeps the short matches; the index holds 4-byte ones.
MatchFinderConfig WithoutShortMatches(MatchFinderConfig config) {
  config.shortMatches = false;
  return config;
}

}  // namespace

HistoryIndex::HistoryIndex(uint32_t maxDistance, const MatchFinderConfig& config)
    : finder_(nullptr, SIZE_MAX, maxDistance, WithoutShortMatches(config)) {}

void HistoryIndex::Extend(const uint8_t* data, size_t end) {
  finder_.Rebind(data, end);
  size_t lookahead = finder_.InsertLookahead();
  for (; indexed_ + lookahead <= end; indexed_++) finder_.Insert(indexed_);
}

void HistoryIndex::Drop(size_t count) {
  finder_.Drop(count);
  indexed_ -= count;
}
