#include "builder/compress/compress.h"

#include <algorithm>
#include <memory>

#include "builder/compress/bit_writer.h"
#include "builder/compress/block_writer.h"
#include "builder/compress/chunk_match_source.h"
#include "builder/compress/history_index.h"
#include "builder/compress/parse.h"

namespace {

struct LevelPlan {
  ParseConfig parse;
  bool optimal;
  size_t splitGainBits;
  int maxDictExponent;  // the fast levels keep their tables small enough for the caches
};

// {{chain depth, nice length, short matches}, lazy, passes, insert limit, sparse},
//   optimal, split gain, exponent
const LevelPlan kLevels[9] = {
    {{{2, 16, false}, false, 0, 8, true}, false, kNeverSplit, 8},
    {{{6, 32, false}, false, 0, 32, true}, false, kNeverSplit, 10},
    {{{8, 32, false}, true, 0}, false, kNeverSplit, 12},
    {{{24, 64, false}, true, 0}, false, kSplitForSpeed, 12},
    {{{64, 128, false}, true, 0}, false, kSplitForSpeed, 12},
    {{{12, 128, true, true}, false, 2}, true, kSplitForSpeed, 12},
    {{{24, 128, true, true}, false, 2}, true, kSplitForSpeed, 12},
    {{{32, 128, true, true}, false, 2}, true, kSplitForSpeed, 12},
    {{{48, 128, true, true}, false, 2}, true, kSplitForSize, 12},
};
// Levels 6 to 9 parse every chunk twice, the second time at the prices of
// the first's tokens, and take matches of 128 bytes greedily: on Wine's
// programs 0.9% smaller at the default level for a quarter more time (a
// second pass alone 0.8%, a depth of 24 instead 0.6%, nice 128 alone 0.2%;
// at level 9 a second pass 0.9%, nice 258 on top of it 0.4% larger).


const size_t kLazyChunk = 1 << 18;
const size_t kOptimalChunk = 1 << 16;
// Tokens gathered before they are cut into blocks: room for the splitter to
// compare neighbouring stretches.
const size_t kFlushTokens = 4 * (size_t)kMaxBlockSymbols;

class Encoder {
 public:
  Encoder(const PackedSink& sink, size_t splitGainBits) : sink_(sink), splitGainBits_(splitGainBits) {}

  std::vector<LzToken>& Pending() { return pending_; }

  void FlushIfFull() {
    if (pending_.size() >= kFlushTokens) Flush();
  }

  void Finish() {
    Flush();
    bits_.Finish();
    Drain();
  }

 private:
  void Flush() {
    if (!pending_.empty()) WriteBlocks(bits_, pending_.data(), pending_.size(), splitGainBits_);
    pending_.clear();
    Drain();
  }

  void Drain() {
    std::vector<uint8_t>& bytes = bits_.Bytes();
    if (!bytes.empty()) sink_(bytes.data(), bytes.size());
    bytes.clear();
  }

  const PackedSink& sink_;
  size_t splitGainBits_;
  BitWriter bits_;
  std::vector<LzToken> pending_;
};

}  // namespace

int DictExponentFor(size_t windowNeeded) {
  int n = 0;
  while (n < kMaxLzDictExponent && ((size_t)1 << (10 + n)) < windowNeeded) n++;
  return n;
}

static const LevelPlan& PlanFor(const CompressOptions& options) {
  return kLevels[std::clamp(options.level, 1, 9) - 1];
}

int EntryDictExponent(size_t historyLength, size_t totalLength, const CompressOptions& options) {
  int limit = std::clamp(std::min(options.maxDictExponent, PlanFor(options).maxDictExponent), 0,
                         kMaxLzDictExponent);
  return std::min(DictExponentFor(totalLength), limit);
}

std::unique_ptr<HistoryIndex> MakeHistoryIndex(const CompressOptions& options) {
  uint32_t window = 1u << (10 + EntryDictExponent(0, SIZE_MAX, options));
  return std::unique_ptr<HistoryIndex>(new HistoryIndex(window - 1, PlanFor(options).parse.finder));
}

// Short matches reach this far back at most.
const size_t kShortReach = 8192;

// The finder an entry is packed with: the caller's index itself when this
// packing extends it, else one of the entry's own with the history before
// it: the caller's index where there is one, and in chains of the finder's
// own the bytes the index lacks (every byte of the window without one).
struct EntryFinder {
  EntryFinder(const uint8_t* data, size_t historyLength, size_t totalLength, uint32_t window, const LevelPlan& plan,
              const CompressOptions& options) {
    HistoryIndex* index = options.history;
    if (index && options.extendHistory) finder = index->LiveFinder(data, historyLength, totalLength);
    if (finder) return;
    size_t from = historyLength > window ? historyLength - window : 0;
    size_t begin = from;
    if (index && historyLength) begin = std::clamp(index->IndexedEnd(), from, historyLength);
    own.reset(new MatchFinder(data, totalLength, window - 1, plan.parse.finder, begin));
    finder = own.get();
    if (begin > from) {
      finder->NoteShortMatches(std::max(from, historyLength > kShortReach ? historyLength - kShortReach : 0), begin);
      finder->SearchHistoryIn(index);
    }
    finder->InsertHistory(begin, historyLength);
  }

  std::unique_ptr<MatchFinder> own;
  MatchFinder* finder = nullptr;
};

void CompressLzTo(const uint8_t* data, size_t historyLength, size_t totalLength,
                  const CompressOptions& options, const PackedSink& sink,
                  const std::vector<LzToken>& leading) {
  if (totalLength <= historyLength) return;  // nothing to decode, nothing to send
  const LevelPlan& plan = PlanFor(options);
  uint32_t window = 1u << (10 + EntryDictExponent(historyLength, totalLength, options));
  uint32_t maxDistance = window - 1;

  EntryFinder entryFinder(data, historyLength, totalLength, window, plan, options);
  MatchFinder& finder = *entryFinder.finder;

  ParseState state{data, totalLength, maxDistance, &finder, RecentDistances()};
  Encoder encoder(sink, plan.splitGainBits);
  encoder.Pending().insert(encoder.Pending().end(), leading.begin(), leading.end());
  if (plan.optimal) {
    SymbolPrices prices;
    InitialPrices(prices);
    ParseConfig firstChunk = plan.parse;
    firstChunk.passes = std::max(2, plan.parse.passes);  // the start prices are only a guess
    ChunkMatchSource matches(finder, plan.parse, historyLength, totalLength, kOptimalChunk,
                             options.findMatchesAside);
    for (size_t pos = historyLength; pos < totalLength;) {
      size_t to = std::min(totalLength, pos + kOptimalChunk);
      ParseOptimal(state, pos == historyLength ? firstChunk : plan.parse, pos, to, matches.Next(), prices,
                   encoder.Pending());
      encoder.FlushIfFull();
      pos = to;
    }
  } else {
    for (size_t pos = historyLength; pos < totalLength;) {
      size_t to = std::min(totalLength, pos + kLazyChunk);
      pos = ParseLazy(state, plan.parse, pos, to, encoder.Pending());
      encoder.FlushIfFull();
    }
  }
  encoder.Finish();
}

std::vector<uint8_t> CompressLz(const uint8_t* data, size_t historyLength, size_t totalLength,
                                const CompressOptions& options, const std::vector<LzToken>& leading) {
  std::vector<uint8_t> packed;
  CompressLzTo(
      data, historyLength, totalLength, options,
      [&](const uint8_t* bytes, size_t count) { packed.insert(packed.end(), bytes, bytes + count); }, leading);
  return packed;
}

struct LzSegmentParser::Impl {
  Impl(const uint8_t* data, size_t historyLength, size_t totalLength, const CompressOptions& options)
      : plan(PlanFor(options)),
        window(1u << (10 + EntryDictExponent(historyLength, totalLength, options))),
        entryFinder(data, historyLength, totalLength, window, plan, options),
        finder(*entryFinder.finder),
        state{data, totalLength, window - 1, &finder, RecentDistances()},
        options(options) {
    InitialPrices(prices);
    inserted = historyLength;
  }

  // Positions the parser skipped (sound, pictures) join the chains as far
  // back as a short window, which is where a following segment finds its
  // matches if anywhere.
  void InsertUpTo(size_t pos) {
    const size_t reach = (size_t)window;
    size_t from = std::max(inserted, pos > reach ? pos - reach : 0);
    for (size_t p = from; p < pos; p++) finder.Insert(p);
    inserted = std::max(inserted, pos);
  }

  const LevelPlan& plan;
  uint32_t window;
  EntryFinder entryFinder;
  MatchFinder& finder;
  ParseState state;
  SymbolPrices prices;
  ChunkMatches matches;
  size_t inserted = 0;
  bool first = true;
  const CompressOptions options;
  std::unique_ptr<ChunkMatchSource> aside;  // after the finder: stops before it goes
};

LzSegmentParser::LzSegmentParser(const uint8_t* data, size_t historyLength, size_t totalLength,
                                 const CompressOptions& options)
    : impl_(new Impl(data, historyLength, totalLength, options)) {}

LzSegmentParser::~LzSegmentParser() = default;

size_t LzSegmentParser::SplitGainBits() const { return impl_->plan.splitGainBits; }

void LzSegmentParser::ExpectRanges(const std::vector<std::pair<size_t, size_t>>& ranges) {
  Impl& m = *impl_;
  if (!m.plan.optimal || !m.options.findMatchesAside || !m.first || ranges.empty()) return;
  std::vector<size_t> bounds;
  size_t at = m.inserted;
  for (auto [from, to] : ranges) {
    if (from != at || to <= from) return;  // positions skipped: the finder would need them inserted
    for (size_t pos = from; pos < to; pos += kOptimalChunk) bounds.push_back(pos);
    at = to;
  }
  bounds.push_back(at);
  m.aside.reset(new ChunkMatchSource(m.finder, m.plan.parse, std::move(bounds), true));
}

void LzSegmentParser::Parse(size_t from, size_t to, std::vector<LzToken>& out) {
  Impl& m = *impl_;
  if (!m.aside) m.InsertUpTo(from);
  m.state.end = to;
  if (m.plan.optimal) {
    for (size_t pos = from; pos < to;) {
      size_t end = std::min(to, pos + kOptimalChunk);
      ParseConfig config = m.plan.parse;
      if (m.first) config.passes = std::max(2, config.passes);
      m.first = false;
      const ChunkMatches* matches = &m.matches;
      if (m.aside)
        matches = &m.aside->Next();
      else
        FindChunkMatches(m.finder, config, pos, end, m.matches);
      ParseOptimal(m.state, config, pos, end, *matches, m.prices, out);
      pos = end;
    }
  } else {
    for (size_t pos = from; pos < to;) pos = ParseLazy(m.state, m.plan.parse, pos, std::min(to, pos + kLazyChunk), out);
  }
  m.inserted = std::max(m.inserted, to);
}
