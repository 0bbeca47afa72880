#include "builder/compress/match_finder.h"

#include <algorithm>

#include "builder/compress/history_index.h"

#include "decode/format.h"

namespace {

const int kMaxHash4Bits = 18;
const int kMaxShortHashBits = 16;
const uint32_t kRebaseStep = 1u << 30;
// Trees order positions by at most this many following bytes; positions
// with fewer bytes left are searched without being added.
const uint32_t kTreeLimit = kMaxMatch;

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

// Adds a longer match; when the list is full the longest replaces the last.
inline void Report(Match* out, int& found, Match m) {
  if (found == MatchFinder::kMaxMatches) found--;
  out[found++] = m;
}

}  // namespace

MatchFinder::MatchFinder(const uint8_t* data, size_t end, uint32_t maxDistance,
                         const MatchFinderConfig& config, size_t begin)
    : data_(data), end_(end), maxDistance_(maxDistance), config_(config) {
  // Links for the window, or for the whole input when that is shorter; head
  // tables sized to the input, so that small entries start quickly.
  size_t input = end > begin ? end - begin : 0;
  size_t span = std::min<size_t>((size_t)maxDistance + 1, std::max<size_t>(input, 1));
  chainSize_ = RoundUpPow2((uint32_t)span);
  windowMask_ = (uint32_t)chainSize_ - 1;
  hash4Bits_ = 10;
  while (hash4Bits_ < kMaxHash4Bits && ((size_t)1 << hash4Bits_) < input) hash4Bits_++;
  head4_.assign((size_t)1 << hash4Bits_, 0);
  chainLinks_ = chainSize_ * (config_.binaryTree ? 2 : 1);
  chain_.reset(new uint32_t[chainLinks_]);
  if (config_.shortMatches) {
    shortBits_ = std::min(hash4Bits_, kMaxShortHashBits);
    head3_.assign((size_t)1 << shortBits_, 0);
    head2_.assign((size_t)1 << shortBits_, 0);
  }
}

uint32_t MatchFinder::Hash4(size_t pos) const { return HashAt(data_ + pos); }

uint32_t MatchFinder::HashAt(const uint8_t* p) const { return (Read32(p) * 2654435761u) >> (32 - hash4Bits_); }

uint32_t MatchFinder::InsertLookahead() const { return config_.binaryTree ? kTreeLimit : 4; }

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
  shift(historyHead_);
  if (historyChain_)
    for (size_t i = 0; i < chainSize_; i++)
      historyChain_[i] = historyChain_[i] > kRebaseStep ? historyChain_[i] - kRebaseStep : 0;
  for (size_t i = 0; i < chainLinks_; i++) chain_[i] = chain_[i] > kRebaseStep ? chain_[i] - kRebaseStep : 0;
  base_ += kRebaseStep;
}

void MatchFinder::Forget() {
  for (std::vector<uint32_t>* table : {&head4_, &head3_, &head2_, &historyHead_})
    std::fill(table->begin(), table->end(), 0);
  historyEnd_ = 0;
}

void MatchFinder::Insert(size_t pos) {
  if (pos + 4 > end_) return;
  while (pos - base_ >= 2 * (size_t)kRebaseStep) Rebase();
  if (config_.binaryTree) {
    uint32_t best = 0;
    if (end_ - pos >= kTreeLimit) TreeWalk(pos, 0, nullptr, 0, best);
  } else {
    uint32_t h = Hash4(pos);
    chain_[pos & windowMask_] = head4_[h];
    head4_[h] = (uint32_t)(pos - base_ + 1);
  }
  UpdateShortHeads(pos);
}

void MatchFinder::InsertHistory(size_t from, size_t to) {
  if (!config_.binaryTree) {
    for (size_t pos = from; pos < to; pos++) Insert(pos);
    return;
  }
  if (!historyChain_) {
    historyHead_.assign(head4_.size(), 0);
    historyChain_.reset(new uint32_t[chainSize_]);
  }
  // Short matches reach 8192 bytes back at most.
  size_t shortFrom = to > 8192 ? to - 8192 : 0;
  for (size_t pos = from; pos < to && pos + 4 <= end_; pos++) {
    while (pos - base_ >= 2 * (size_t)kRebaseStep) Rebase();
    uint32_t h = Hash4(pos);
    historyChain_[pos & windowMask_] = historyHead_[h];
    historyHead_[h] = (uint32_t)(pos - base_ + 1);
    historyEnd_ = pos + 1;
    if (pos >= shortFrom) UpdateShortHeads(pos);
  }
}

// History candidates are farther than any in the tree: only longer matches count.
int MatchFinder::HistorySearch(size_t pos, uint32_t maxLength, Match* out, int found, uint32_t& best) {
  if (pos - (historyEnd_ - 1) > maxDistance_ || best >= maxLength || best >= (uint32_t)config_.niceLength)
    return found;
  const uint8_t* here = data_ + pos;
  uint32_t stamp = historyHead_[Hash4(pos)];
  // Every position of a solid archive's entry searches the history, whose
  // chains are cache misses: a quarter of the depth finds nearly all the
  // long repeats that make history worth searching.
  for (int depth = std::max(4, config_.chainDepth / 4); stamp && depth > 0; depth--) {
    size_t candidate = base_ + stamp - 1;
    if (pos - candidate > maxDistance_) break;
    if (here[best] == data_[candidate + best]) {
      uint32_t len = MatchLength(here, data_ + candidate, maxLength);
      if (len > best) {
        best = len;
        Report(out, found, {len, (uint32_t)(pos - candidate)});
        if (len >= maxLength || len >= (uint32_t)config_.niceLength) break;
      }
    }
    uint32_t next = historyChain_[candidate & windowMask_];
    if (next >= stamp) break;  // the link was overwritten by a newer position
    stamp = next;
  }
  return found;
}

void MatchFinder::UpdateShortHeads(size_t pos) {
  if (!config_.shortMatches) return;
  uint32_t stamp = (uint32_t)(pos - base_ + 1);
  uint32_t three = Read32(data_ + pos) & 0xFFFFFF;
  head3_[Hash3(three)] = stamp;
  head2_[Hash2(three)] = stamp;
}

// Descends from the newest position of pos's hash towards older ones. Each
// step compares the bytes at pos with a candidate's, reports it when longer
// than anything before, and hangs it under pos on the side where it sorts,
// so that pos becomes the root. Both sides' common prefixes bound what the
// next candidate shares with pos, so those bytes are not compared again.
int MatchFinder::TreeWalk(size_t pos, uint32_t maxLength, Match* out, int found, uint32_t& best) {
  const uint8_t* here = data_ + pos;
  uint32_t h = Hash4(pos);
  uint32_t stamp = head4_[h];
  head4_[h] = (uint32_t)(pos - base_ + 1);
  uint32_t* smallerSlot = &chain_[2 * (pos & windowMask_)];
  uint32_t* greaterSlot = smallerSlot + 1;
  uint32_t smallerLength = 0, greaterLength = 0;
  for (int depth = config_.chainDepth;; depth--) {
    size_t candidate = base_ + stamp - 1;
    if (!stamp || depth == 0 || pos - candidate > maxDistance_) {
      *smallerSlot = *greaterSlot = 0;
      break;
    }
    uint32_t* links = &chain_[2 * (candidate & windowMask_)];
    uint32_t len = std::min(smallerLength, greaterLength);
    len += MatchLength(here + len, data_ + candidate + len, kTreeLimit - len);
    if (out && len > best) {
      uint32_t reported = std::min(len, maxLength);
      if (reported > best) {
        best = reported;
        Report(out, found, {reported, (uint32_t)(pos - candidate)});
      }
    }
    if (len >= kTreeLimit) {  // the same bytes: pos takes the candidate's place
      *smallerSlot = links[0];
      *greaterSlot = links[1];
      break;
    }
    if (data_[candidate + len] < here[len]) {
      *smallerSlot = stamp;
      smallerSlot = &links[1];
      smallerLength = len;
      stamp = links[1];
    } else {
      *greaterSlot = stamp;
      greaterSlot = &links[0];
      greaterLength = len;
      stamp = links[0];
    }
  }
  return found;
}

// The last bytes are not in the tree: the earlier of them are compared one
// by one, nearest first, then the tree is descended without changing it,
// every candidate compared in full.
int MatchFinder::TailSearch(size_t pos, uint32_t maxLength, Match* out, int found, uint32_t& best) {
  const uint8_t* here = data_ + pos;
  uint32_t limit = (uint32_t)(end_ - pos);
  auto consider = [&](size_t candidate) {
    uint32_t len = MatchLength(here, data_ + candidate, limit);
    uint32_t reported = std::min(len, maxLength);
    if (reported > best) {
      best = reported;
      Report(out, found, {reported, (uint32_t)(pos - candidate)});
    }
    return len;
  };
  size_t tailStart = end_ - std::min<size_t>(end_, kTreeLimit - 1);
  size_t nearest = pos > maxDistance_ ? pos - maxDistance_ : 0;
  for (size_t candidate = pos; candidate-- > std::max(tailStart, nearest);) consider(candidate);
  uint32_t stamp = head4_[Hash4(pos)];
  for (int depth = config_.chainDepth; stamp && depth > 0; depth--) {
    size_t candidate = base_ + stamp - 1;
    if (pos - candidate > maxDistance_) break;
    uint32_t len = consider(candidate);
    if (len >= limit) break;
    const uint32_t* links = &chain_[2 * (candidate & windowMask_)];
    stamp = data_[candidate + len] < here[len] ? links[1] : links[0];
  }
  return found;
}

int MatchFinder::FindAll(size_t pos, uint32_t maxLength, Match* out) {
  int found = 0;
  uint32_t best = 1;
  const uint8_t* here = data_ + pos;
  auto consider = [&](size_t candidate, uint32_t minUseful) {
    uint32_t len = MatchLength(here, data_ + candidate, maxLength);
    if (len > best && len >= minUseful) {
      best = len;
      Report(out, found, {len, (uint32_t)(pos - candidate)});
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
    if (config_.binaryTree) {
      if (end_ - pos < kTreeLimit) {
        found = TailSearch(pos, maxLength, out, found, best);
      } else {
        while (pos - base_ >= 2 * (size_t)kRebaseStep) Rebase();
        found = TreeWalk(pos, maxLength, out, found, best);
      }
      if (historyEnd_) found = HistorySearch(pos, maxLength, out, found, best);
      found = IndexSearch(pos, maxLength, out, found, best);
      UpdateShortHeads(pos);
      return found;
    }
    uint32_t stamp = head4_[Hash4(pos)];
    for (int depth = config_.chainDepth; stamp && depth > 0 && best < maxLength; depth--) {
      size_t candidate = position(stamp);
      if (pos - candidate > maxDistance_) break;
      // Cheap reject: the byte that would make the match longer must agree.
      if (here[best] == data_[candidate + best]) consider(candidate, 4);
      if (best >= (uint32_t)config_.niceLength) break;
      uint32_t next = chain_[candidate & windowMask_];
      if (next >= stamp) break;  // the link was overwritten by a newer position
      stamp = next;
    }
    found = IndexSearch(pos, maxLength, out, found, best);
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
    Match longer[kMaxMatches];
    int found = IndexSearch(pos, maxLength, longer, 0, bestLen);
    if (found) best = longer[found - 1];
  }
  Insert(pos);
  return best;
}

// The history a solid archive indexes once for all its entries, searched
// last: its candidates are the farthest, so only longer matches count.
int MatchFinder::IndexSearch(size_t pos, uint32_t maxLength, Match* out, int found, uint32_t& best) {
  if (!index_ || best >= maxLength || best >= (uint32_t)config_.niceLength) return found;
  return index_->Search(data_, pos, end_, maxLength, maxDistance_, out, found, best);
}

int MatchFinder::SearchFrozen(const uint8_t* data, size_t pos, size_t end, uint32_t maxLength,
                              uint32_t maxDistance, Match* out, int found, uint32_t& best) const {
  if (pos + 4 > end) return found;
  const uint8_t* here = data + pos;
  uint32_t limit = (uint32_t)std::min<size_t>(end - pos, kTreeLimit);
  uint32_t stamp = head4_[HashAt(here)];
  for (int depth = config_.chainDepth; stamp && depth > 0 && best < maxLength; depth--) {
    size_t candidate = base_ + stamp - 1;
    if (pos - candidate > maxDistance) break;  // also a position dropped from the front
    if (!config_.binaryTree) {
      if (here[best] == data[candidate + best]) {
        uint32_t len = MatchLength(here, data + candidate, maxLength);
        if (len > best && len >= 4) {
          best = len;
          Report(out, found, {len, (uint32_t)(pos - candidate)});
          if (len >= (uint32_t)config_.niceLength) break;
        }
      }
      uint32_t next = chain_[candidate & windowMask_];
      if (next >= stamp) break;
      stamp = next;
      continue;
    }
    // Compared in full, not from the bounds of the sides (those hold for
    // the bytes the tree was built on, which an entry may have replaced
    // after the last indexed position).
    uint32_t len = MatchLength(here, data + candidate, limit);
    uint32_t reported = std::min(len, maxLength);
    if (reported > best) {
      best = reported;
      Report(out, found, {reported, (uint32_t)(pos - candidate)});
    }
    if (len >= limit) break;
    const uint32_t* links = &chain_[2 * (candidate & windowMask_)];
    stamp = data[candidate + len] < here[len] ? links[1] : links[0];
  }
  return found;
}
