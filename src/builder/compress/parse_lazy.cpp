#include <algorithm>

#include "builder/compress/parse.h"

namespace {

struct Choice {
  int length = 0;
  int recent = -1;     // 0..3 for a recent distance, -1 for a new one
  uint32_t value = 0;  // new distance value
  int gain = 0;        // rough bits saved against literals
};

// Rough costs: enough to rank a recent distance against a new one.
int RecentGain(int length) { return length * 8 - 10; }
int NewGain(int length, uint32_t v) { return length * 8 - 12 - DistanceExtraBits(DistanceSlot(v)); }

Choice Best(ParseState& s, size_t pos) {
  Choice best;
  uint32_t room = (uint32_t)std::min<size_t>(kMaxMatch, s.end - pos);
  const uint8_t* here = s.data + pos;
  for (int k = 0; k < 4; k++) {
    uint32_t distance = s.recent.v[k] + 1;
    if (distance > pos) continue;
    uint32_t limit = std::min<uint32_t>(room, MaxLengthFor(RecentBase(k)));
    int len = (int)MatchLength(here, here - distance, limit);
    if (len >= RecentBase(k) && RecentGain(len) > best.gain) best = {len, k, 0, RecentGain(len)};
  }
  Match m = s.finder->FindLongest(pos, room);
  if (m.length) {
    uint32_t v = m.distance - 1;
    int len = std::min<int>(m.length, MaxLengthFor(NewDistanceBase(v)));
    if (len >= NewDistanceBase(v) && NewGain(len, v) > best.gain) best = {len, -1, v, NewGain(len, v)};
  }
  return best;
}

void Emit(ParseState& s, const Choice& c, std::vector<LzToken>& out) {
  if (c.recent >= 0) {
    out.push_back(RecentToken(c.recent, c.length));
    s.recent.MoveToFront(c.recent);
  } else {
    out.push_back(NewDistanceToken(c.value, c.length));
    s.recent.PushNew(c.value);
  }
}

}  // namespace

size_t ParseLazy(ParseState& s, const ParseConfig& config, size_t from, size_t to,
                 std::vector<LzToken>& out) {
  auto insertInside = [&](size_t first, size_t matchEnd) {
    size_t last = matchEnd;
    if (config.insertLimit && matchEnd - first > (size_t)config.insertLimit) last = first + config.insertLimit;
    for (size_t p = first; p < last; p++) s.finder->Insert(p);
  };
  size_t pos = from;
  size_t misses = 0;  // searches in a row that found nothing
  Choice current = pos < to ? Best(s, pos) : Choice();
  while (pos < to) {
    if (current.gain <= 0) {
      // Incompressible stretches: after many misses, step over bytes unsearched.
      size_t step = config.sparseSearch ? 1 + std::min<size_t>(misses++ >> 5, 31) : 1;
      for (size_t k = 0; k < step && pos < to; k++) out.push_back(LiteralToken(s.data[pos++]));
      if (pos < to) current = Best(s, pos);
      continue;
    }
    misses = 0;
    // A longer match one byte later is worth a literal now.
    if (config.lazy && current.length < config.finder.niceLength && pos + 1 < to) {
      Choice next = Best(s, pos + 1);
      if (next.gain > current.gain + 8) {
        out.push_back(LiteralToken(s.data[pos]));
        pos++;
        current = next;
        continue;
      }
      Emit(s, current, out);
      insertInside(pos + 2, pos + current.length);
    } else {
      Emit(s, current, out);
      insertInside(pos + 1, pos + current.length);
    }
    pos += current.length;
    if (pos < to) current = Best(s, pos);
  }
  return pos;
}
