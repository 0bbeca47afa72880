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
  size_t pos = from;
  Choice current = pos < to ? Best(s, pos) : Choice();
  while (pos < to) {
    if (current.gain <= 0) {
      out.push_back(LiteralToken(s.data[pos]));
      pos++;
      if (pos < to) current = Best(s, pos);
      continue;
    }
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
      for (size_t p = pos + 2; p < pos + current.length; p++) s.finder->Insert(p);
    } else {
      Emit(s, current, out);
      for (size_t p = pos + 1; p < pos + current.length; p++) s.finder->Insert(p);
    }
    pos += current.length;
    if (pos < to) current = Best(s, pos);
  }
  return pos;
}
