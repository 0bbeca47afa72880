#include "builder/compress/match_finder.h"

#include <algorithm>

namespace {

const int kMaxHash4Bits = 18;
const int kMaxShortHashBits = 16;
const uint32_t kRebaseStep = 1u << 30;

inline uint32_t Read32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

uint32_t RoundUpPow2(uint32_t v) {
  uint32_t p = 1;
  while (p < v) p <<= 1;
  return p;
}

}  // namespace

MatchFinder::MatchFinder(const uint8_t* data, size_t end, uint32_t maxDistance,
                         const MatchFinderConfig& config)
    : data_(data), end_(end), maxDistance_(maxDistance), config_(config) {
  // Links for the window, or for the whole input when that is shorter; head
  // tables sized to the input, so that small entries start quickly.
  size_t span = std::min<size_t>((size_t)maxDistance + 1, std::max<size_t>(end, 1));
  chainSize_ = RoundUpPow2((uint32_t)span);
  windowMask_ = (uint32_t)chainSize_ - 1;
  hash4Bits_ = 10;
  while (hash4Bits_ < kMaxHash4Bits && ((size_t)1 << hash4Bits_) < end) hash4Bits_++;
  head4_.assign((size_t)1 << hash4Bits_, 0);
  chain_.reset(new uint32_t[chainSize_]);
  if (config_.shortMatches) {
    shortBits_ = std::min(hash4Bits_, kMaxShortHashBits);
    head3_.assign((size_t)1 << shortBits_, 0);
    head2_.assign((size_t)1 << shortBits_, 0);
  }
}

uint32_t MatchFinder::Hash4(size_t pos) const {
  return (Read32(data_ + pos) * 2654435761u) >> (32 - hash4Bits_);
}

uint32_t MatchFinder::Hash3(uint32_t three) const { return (three * 506832829u) >> (32 - shortBits_); }

uint32_t MatchFinder::Hash2(uint32_t three) const {
  return ((three & 0xFFFF) * 2654435761u) >> (32 - shortBits_);
}

void MatchFinder::Rebase() {
  auto shift = [](std::vector<uint32_t>& table) {
    for (uint32_t& e : table) e = e > kRebaseStep ? e - kRebaseStep : 0;
  };
  shift(head4_);
  shift(head3_);
  shift(head2_);
  for (size_t i = 0; i < chainSize_; i++) chain_[i] = chain_[i] > kRebaseStep ? chain_[i] - kRebaseStep : 0;
  base_ += kRebaseStep;
}

void MatchFinder::Insert(size_t pos) {
  if (pos + 4 > end_) return;
  while (pos - base_ >= 2 * (size_t)kRebaseStep) Rebase();
  uint32_t stamp = (uint32_t)(pos - base_ + 1);
  uint32_t h = Hash4(pos);
  chain_[pos & windowMask_] = head4_[h];
  head4_[h] = stamp;
  if (config_.shortMatches) {
    uint32_t three = Read32(data_ + pos) & 0xFFFFFF;
    head3_[Hash3(three)] = stamp;
    head2_[Hash2(three)] = stamp;
  }
}

int MatchFinder::FindAll(size_t pos, uint32_t maxLength, Match* out) {
  int found = 0;
  uint32_t best = 1;
  const uint8_t* here = data_ + pos;
  auto consider = [&](size_t candidate, uint32_t minUseful) {
    uint32_t len = MatchLength(here, data_ + candidate, maxLength);
    if (len > best && len >= minUseful) {
      best = len;
      out[found++] = {len, (uint32_t)(pos - candidate)};
    }
  };
  auto position = [&](uint32_t stamp) { return base_ + stamp - 1; };

  if (pos + 4 <= end_ && maxLength >= 2) {
    if (config_.shortMatches) {
      // Length 2 pays only within 256 bytes, length 3 within 8192.
      uint32_t three = Read32(here) & 0xFFFFFF;
      size_t nearLimit = std::min<size_t>(256, maxDistance_);
      size_t midLimit = std::min<size_t>(8192, maxDistance_);
      uint32_t s2 = head2_[Hash2(three)];
      if (s2 && pos - position(s2) <= nearLimit) consider(position(s2), 2);
      uint32_t s3 = head3_[Hash3(three)];
      if (s3 && pos - position(s3) <= midLimit && maxLength >= 3) consider(position(s3), 3);
    }
    uint32_t stamp = head4_[Hash4(pos)];
    for (int depth = config_.chainDepth; stamp && depth > 0 && best < maxLength; depth--) {
      size_t candidate = position(stamp);
      if (pos - candidate > maxDistance_) break;
      // Cheap reject: the byte that would make the match longer must agree.
      if (here[best] == data_[candidate + best] && found < kMaxMatches) consider(candidate, 4);
      if (best >= (uint32_t)config_.niceLength) break;
      uint32_t next = chain_[candidate & windowMask_];
      if (next >= stamp) break;  // the link was overwritten by a newer position
      stamp = next;
    }
  }
  Insert(pos);
  return found;
}

Match MatchFinder::FindLongest(size_t pos, uint32_t maxLength) {
  Match best = {0, 0};
  if (pos + 4 <= end_ && maxLength >= 4) {
    const uint8_t* here = data_ + pos;
    uint32_t stamp = head4_[Hash4(pos)];
    uint32_t bestLen = 3;
    for (int depth = config_.chainDepth; stamp && depth > 0; depth--) {
      size_t candidate = base_ + stamp - 1;
      if (pos - candidate > maxDistance_) break;
      if (here[bestLen] == data_[candidate + bestLen]) {
        uint32_t len = MatchLength(here, data_ + candidate, maxLength);
        if (len > bestLen) {
          bestLen = len;
          best = {len, (uint32_t)(pos - candidate)};
          if (len >= (uint32_t)config_.niceLength || len == maxLength) break;
        }
      }
      uint32_t next = chain_[candidate & windowMask_];
      if (next >= stamp) break;
      stamp = next;
    }
  }
  Insert(pos);
  return best;
}
