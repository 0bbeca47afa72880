// Cost-driven parsing: the cheapest way, in bits at the current prices, to
// reach every position of a chunk from its start, through literals, recent
// distances and the matches the finder reports. The recent distances are
// those of the cheapest arrival at each position. Each pass re-prices the
// symbols from the tokens of the pass before.
#include <algorithm>

#include "builder/compress/huffman.h"
#include "builder/compress/parse.h"

namespace {

// Price of a position no step has reached yet; any real price is lower, so the first Relax into a
// node always takes it.
const uint32_t kUnreached = UINT32_MAX;
// Price given to a symbol that did not occur in the previous pass, so the next pass can still
// choose it, at a cost.
const uint32_t kUnusedSymbolPrice = 12;

// One node per position 0..n of the chunk: the cheapest arrival found so far, the step that made
// it, and the recent distances after that step, which Expand uses for every step leaving this
// node.
struct Node {
  uint32_t price;
  uint32_t previous;  // node the step came from
  uint16_t length;    // 1 for a literal
  int8_t recent;      // 0..3 a recent distance, -1 a new one
  uint32_t value;     // new distance value
  RecentDistances recentAfter;
};

}  // namespace

// Fills m.first so that the matches at position from+i are m.list[first[i], first[i+1]); first has
// n+1 entries, the last being the total. Each position is either searched or only inserted, in
// order, so the finder's history covers the whole chunk.
void FindChunkMatches(MatchFinder& finder, const ParseConfig& config, size_t from, size_t to,
                      ChunkMatches& m) {
  size_t n = to - from;
  m.first.assign(n + 1, 0);
  m.list.clear();
  Match found[MatchFinder::kMaxMatches];
  size_t skipUntil = from;
  for (size_t pos = from; pos < to; pos++) {
    // Set before the skip test, so a skipped position gets an empty range (first[i] ==
    // first[i+1]).
    m.first[pos - from] = (uint32_t)m.list.size();
    if (pos < skipUntil) {
      finder.Insert(pos);
      continue;
    }
    uint32_t room = (uint32_t)std::min<size_t>(kMaxMatch, to - pos);
    int count = finder.FindAll(pos, room, found);
    for (int k = 0; k < count; k++) {
      // Distances are stored one less than the distance, as the symbols take them (distance 1
      // gives v = 0).
      uint32_t v = found[k].distance - 1;
      uint32_t len = std::min<uint32_t>(found[k].length, MaxLengthFor(NewDistanceBase(v)));
      // A match shorter than the base length of its distance's symbol cannot be coded and is
      // dropped.
      if (len >= (uint32_t)NewDistanceBase(v)) m.list.push_back({len, found[k].distance});
    }
    // The last reported match is the one compared with niceLength; when it reaches it, the
    // positions it covers are only inserted, not searched.
    if (count && found[count - 1].length >= (uint32_t)config.finder.niceLength)
      skipUntil = pos + found[count - 1].length;
  }
  m.first[n] = (uint32_t)m.list.size();
}

namespace {

// Cheapest-path search over the chunk's positions. Every step moves forward, so node i can no
// longer improve once all nodes before it have been expanded, and Run expands them in increasing
// order.
class ChunkParser {
 public:
  ChunkParser(ParseState& s, const ParseConfig& config, size_t from, size_t to,
              const ChunkMatches& matches, std::vector<Node>& nodes)
      : s_(s), config_(config), from_(from), n_(to - from), matches_(matches), nodes_(nodes) {
    // Resizing the shared vector reuses its storage from earlier chunks.
    nodes_.resize(n_ + 1);
  }

  void Run(const SymbolPrices& prices, std::vector<LzToken>& out) {
    prices_ = &prices;
    // The vector is shared across runs and chunks, so every price is reset before each run.
    for (size_t i = 0; i <= n_; i++) nodes_[i].price = kUnreached;
    nodes_[0] = {0, 0, 0, 0, 0, s_.recent};
    size_t skipUntil = 0;
    for (size_t i = 0; i < n_; i++) {
      // Positions inside a long match are not expanded (niceLength 128, a 300-byte match at 10:
      // positions 11..309 are skipped); the match itself reaches 310.
      if (i < skipUntil) continue;
      size_t longest = Expand(i);
      if (longest >= (size_t)config_.finder.niceLength) skipUntil = i + longest;
    }
    Collect(out);
  }

 private:
  // Keeps only strictly cheaper arrivals; on an equal price the step relaxed first stays.
  void Relax(size_t target, uint32_t price, size_t from, int length, int recent, uint32_t value,
             const RecentDistances& after) {
    Node& node = nodes_[target];
    if (price >= node.price) return;
    node = {price, (uint32_t)from, (uint16_t)length, (int8_t)recent, value, after};
  }

  // Relaxes every step from node i; returns the longest match length seen.
  size_t Expand(size_t i) {
    const Node& here = nodes_[i];
    const uint32_t base = here.price;
    const RecentDistances recent = here.recentAfter;
    size_t pos = from_ + i;
    const uint8_t* at = s_.data + pos;
    // Caps lengths at kMaxMatch and at the chunk's end.
    uint32_t room = (uint32_t)std::min<size_t>(kMaxMatch, n_ - i);

    Relax(i + 1, base + prices_->main[*at], i, 1, 0, 0, recent);
    // Fewer than two bytes left: no match can fit.
    if (room < 2) return 0;

    size_t longest = 0;
    for (int k = 0; k < 4; k++) {
      uint32_t distance = recent.v[k] + 1;
      // pos is an absolute offset into s_.data, so a recent distance may reach back before the
      // chunk, but not before the data.
      if (distance > pos) continue;
      bool repeated = false;
      for (int j = 0; j < k; j++) repeated |= recent.v[j] == recent.v[k];
      if (repeated) continue;  // the same distance is cheaper from its first slot
      // Shortest length the slot's symbol can code; lengths are priced as l - lenBase.
      int lenBase = RecentBase(k);
      uint32_t len = MatchLength(at, at - distance, std::min<uint32_t>(room, MaxLengthFor(lenBase)));
      if ((int)len < lenBase) continue;
      RecentDistances after = recent;
      after.MoveToFront(k);
      uint32_t symbolPrice = base + prices_->main[kSymRecent + k];
      // At niceLength or more only the full length is tried, sparing a loop over up to kMaxMatch
      // lengths.
      if (len >= (uint32_t)config_.finder.niceLength) {
        Relax(i + len, symbolPrice + prices_->length[len - lenBase], i, len, k, 0, after);
      } else {
        // Every shorter length is a candidate too, because a shorter match can land on a cheaper
        // node.
        for (uint32_t l = lenBase; l <= len; l++)
          Relax(i + l, symbolPrice + prices_->length[l - lenBase], i, l, k, 0, after);
      }
      longest = std::max<size_t>(longest, len);
    }

    // The longest length already offered by earlier matches at this position; each later match
    // only offers the lengths past it. Matches (5, d 100) then (9, d 4000) give lengths 2..5 and
    // 6..9, each raised to its base.
    uint32_t done = 1;
    for (uint32_t m = matches_.first[i]; m < matches_.first[i + 1]; m++) {
      Match match = matches_.list[m];
      uint32_t len = std::min(match.length, room);
      uint32_t v = match.distance - 1;
      int lenBase = NewDistanceBase(v);
      int slot = DistanceSlot(v);
      RecentDistances after = recent;
      after.PushNew(v);
      // The slot's extra bits are added as a bit count.
      uint32_t symbolPrice = base + prices_->main[kSymNewDist + slot] + DistanceExtraBits(slot);
      if (len >= (uint32_t)config_.finder.niceLength) {
        Relax(i + len, symbolPrice + prices_->length[len - lenBase], i, len, -1, v, after);
      } else {
        for (uint32_t l = std::max<uint32_t>(done + 1, lenBase); l <= len; l++)
          Relax(i + l, symbolPrice + prices_->length[l - lenBase], i, l, -1, v, after);
      }
      done = std::max(done, len);
      longest = std::max<size_t>(longest, len);
    }
    return longest;
  }

  void Collect(std::vector<LzToken>& out) {
    std::vector<uint32_t> path;
    // Walks the previous links back from the end to position 0, so the path holds the steps in
    // reverse.
    for (size_t i = n_; i > 0; i = nodes_[i].previous) path.push_back((uint32_t)i);
    for (size_t k = path.size(); k-- > 0;) {
      const Node& node = nodes_[path[k]];
      // previous is where the step starts, so for a literal it is the byte's own position.
      size_t pos = from_ + node.previous;
      if (node.length == 1) {
        out.push_back(LiteralToken(s_.data[pos]));
      } else if (node.recent >= 0) {
        out.push_back(RecentToken(node.recent, node.length));
      } else {
        out.push_back(NewDistanceToken(node.value, node.length));
      }
    }
    // The recent distances at the end of the chosen path carry into the next chunk.
    if (n_) s_.recent = nodes_[n_].recentAfter;
  }

  ParseState& s_;
  const ParseConfig& config_;
  size_t from_, n_;
  const ChunkMatches& matches_;
  std::vector<Node>& nodes_;
  const SymbolPrices* prices_ = nullptr;
};

}  // namespace

// Prices for a first pass with no tokens to count yet: 8 bits for the 256 byte symbols, 6 for the
// next four, 7 for the rest; length symbols cost 3, 6 or 9 bits as they grow.
void InitialPrices(SymbolPrices& prices) {
  for (int s = 0; s < kMainSymbols; s++) prices.main[s] = s < 256 ? 8 : s < 260 ? 6 : 7;
  for (int l = 0; l < kLengthSymbols; l++) prices.length[l] = l < 8 ? 3 : l < 32 ? 6 : 9;
}

// Counts the main and length symbols of the tokens, builds code lengths limited to kLzTableBits
// and uses each code length as that symbol's price.
void PricesFromTokens(const LzToken* tokens, size_t count, SymbolPrices& prices) {
  uint32_t mainFreq[kMainSymbols] = {}, lengthFreq[kLengthSymbols] = {};
  for (size_t i = 0; i < count; i++) {
    mainFreq[tokens[i].main]++;
    if (tokens[i].IsMatch()) lengthFreq[tokens[i].lengthSymbol]++;
  }
  uint8_t mainLengths[kMainSymbols], lengthLengths[kLengthSymbols];
  BuildCodeLengths(mainFreq, kMainSymbols, kLzTableBits, mainLengths);
  BuildCodeLengths(lengthFreq, kLengthSymbols, kLzTableBits, lengthLengths);
  for (int s = 0; s < kMainSymbols; s++)
    prices.main[s] = mainFreq[s] ? mainLengths[s] : kUnusedSymbolPrice;
  for (int l = 0; l < kLengthSymbols; l++)
    prices.length[l] = lengthFreq[l] ? lengthLengths[l] : kUnusedSymbolPrice;
}

void ParseOptimal(ParseState& s, const ParseConfig& config, size_t from, size_t to,
                  const ChunkMatches& matches, SymbolPrices& prices, std::vector<LzToken>& out) {
  if (from >= to) return;
  // Kept from chunk to chunk: fresh megabytes per chunk cost more than the parse.
  thread_local std::vector<Node> nodes;
  ChunkParser parser(s, config, from, to, matches, nodes);
  // Each pass starts from the same output mark and recent distances, so only the last pass's
  // tokens and recent distances remain. Prices are updated after every pass, the last included,
  // and carry into the next chunk.
  const RecentDistances start = s.recent;
  size_t mark = out.size();
  for (int pass = 0; pass < config.passes; pass++) {
    out.resize(mark);
    s.recent = start;
    parser.Run(prices, out);
    PricesFromTokens(out.data() + mark, out.size() - mark, prices);
  }
}
