// The symbols of the method-1 stream: what a literal, a match with a recent
// distance and a match with a new distance cost in symbols and extra bits,
// and how the decoder keeps its four recent distances.
#pragma once
#include <cstdint>

#include "decode/format.h"

// Distance value v = distance - 1. Symbol 260 + b where b is v's bit length;
// b - 1 extra bits follow for b >= 2.
inline int DistanceSlot(uint32_t v) { return v == 0 ? 0 : 32 - __builtin_clz(v); }
inline int DistanceExtraBits(int slot) { return slot >= 2 ? slot - 1 : 0; }
inline int MaxLengthFor(int base) { return base + kLengthSymbols - 1; }

struct LzToken {
  uint16_t main;          // main-alphabet symbol
  uint8_t extraBits;      // count of extra bits after a new-distance symbol
  uint8_t lengthSymbol;   // matches only
  uint32_t extra;         // the extra bits' value
  bool IsMatch() const { return main >= kSymRecent && main != kSymModeChange; }
};

// Most recent first; each a distance value (distance - 1). All zero at the
// start of every entry.
struct RecentDistances {
  uint32_t v[4] = {0, 0, 0, 0};

  void PushNew(uint32_t value) {
    v[3] = v[2];
    v[2] = v[1];
    v[1] = v[0];
    v[0] = value;
  }
  void MoveToFront(int k) {
    uint32_t value = v[k];
    for (int j = k; j > 0; j--) v[j] = v[j - 1];
    v[0] = value;
  }
};

inline LzToken LiteralToken(uint8_t byte) { return {byte, 0, 0, 0}; }

inline LzToken RecentToken(int k, int length) {
  return {(uint16_t)(kSymRecent + k), 0, (uint8_t)(length - RecentBase(k)), 0};
}

inline LzToken NewDistanceToken(uint32_t v, int length) {
  int slot = DistanceSlot(v);
  int extraBits = DistanceExtraBits(slot);
  uint32_t extra = extraBits ? v - (1u << extraBits) : 0;
  return {(uint16_t)(kSymNewDist + slot), (uint8_t)extraBits,
          (uint8_t)(length - NewDistanceBase(v)), extra};
}

// The mode change of method 2: symbol 283, then the next mode and its
// parameters as `count` extra bits (up to 33: the bits above 32 are zeros).
inline LzToken ModeChangeToken(uint32_t bits, int count) {
  return {(uint16_t)kSymModeChange, (uint8_t)count, 0, bits};
}
