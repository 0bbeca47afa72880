// What the picture mode's decoder and the builder's encoder must compute
// alike: the contexts, how a context picks its predictor and adapts, and how
// the plane modes see the bytes. Any difference between the two sides would
// decode a different picture, so both take it from here.
#pragma once
#include "common/types.h"
#include "decode/format.h"
#include "decode/predictor_tables.h"

struct TPictureContext {
  u8 Count;
  u8 Predictor;  // 0 above, 1 left, 2 their mean, 3 above + left - above-left
  u16 Sum;       // of the residuals' magnitudes
  u8 Cost[4];    // of each predictor, recently
  // The residual's length at the context's next byte, worked out when it
  // adapts (off the path from one byte to the next).
  u8 NextBits;
};

const u16 kPictureStartSum = 4;
const u8 kPictureCountLimit = 128;
const u8 kPictureCostLimit = 128;
static_assert(kPictureCostLimit == 128, "the costs are halved on their top bit");
// Planes after the first may be sent as their difference to the plane before
// in the same pixel (mode 2 scales that one by 11/16), offset by this.
const i32 kPlaneOffset = 0x80;

// The mean residual magnitude the context will have at its next byte.
inline u8 NextPictureNumberBits(const TPictureContext& e, const TPredictorTables& aux) {
  u32 mean = DivideByTable(aux, e.Sum, (u32)e.Count + 1);
  return aux.BitLengths[mean > 255 ? 255 : mean];
}

inline void ResetPictureContext(TPictureContext& e, const TPredictorTables& aux) {
  e.Count = 0;
  e.Predictor = 0;
  e.Sum = kPictureStartSum;
  e.Cost[0] = e.Cost[1] = e.Cost[2] = e.Cost[3] = 0;
  e.NextBits = NextPictureNumberBits(e, aux);
}

// The context of a byte from the gradients around it (each quantised to
// -4..4 at -21, -7, -3, -1, 0, 2, 6, 20): dr above-right, a above, c
// above-left, b left.
inline i32 PictureContextIndex(const TPredictorTables& aux, u8 dr, u8 a, u8 c, u8 b) {
  const i8* q = aux.Gradient + kGradientOffset;
  i32 ctx = 81 * q[dr - a] + 9 * q[a - c] + q[c - b];
  return ctx < 0 ? -ctx : ctx;
}

inline u8 FromPlaneBefore(i32 planeMode, u8 before) {
  i32 scaled = (before * 11) >> 4;
  return (u8)((planeMode == 1 ? before : scaled) - kPlaneOffset);
}

// A byte of the line above, as the plane mode sees it.
inline u8 AboveInPlaneMode(const u8* prev, i32 y, i32 planeMode) {
  if (planeMode != 1 && planeMode != 2) return prev[y];
  return (u8)(prev[y] - FromPlaneBefore(planeMode, prev[y - 1]));
}

// Without a branch: the predictor differs from context to context.
inline i32 PredictPictureByte(const TPictureContext& e, u8 a, u8 b, u8 c) {
  const i32 guesses[4] = {a, b, (a + b) >> 1, a + b - c};
  return guesses[e.Predictor & 3];
}

// After a byte: each predictor's recent cost, the best of them for the next
// byte, and the running mean of the residuals, both halved now and then so
// that the context follows the picture.
inline void AdaptPictureContext(TPictureContext& e, u8 decoded, u8 a, u8 b, u8 c, i32 residual,
                                const TPredictorTables& aux) {
  u8 cost0 = (u8)(e.Cost[0] + aux.ZigzagBits[(u8)(decoded - a)]);
  u8 cost1 = (u8)(e.Cost[1] + aux.ZigzagBits[(u8)(decoded - b)]);
  u8 cost2 = (u8)(e.Cost[2] + aux.ZigzagBits[(u8)(decoded - ((a + b) >> 1))]);
  u8 cost3 = (u8)(e.Cost[3] + aux.ZigzagBits[(u8)(decoded - (a + b - c))]);
  // The first cheapest.
  u8 best = 0, least = cost0;
  if (cost1 < least) best = 1, least = cost1;
  if (cost2 < least) best = 2, least = cost2;
  if (cost3 < least) best = 3;
  e.Predictor = best;
  // kPictureCostLimit is 128: any cost at the limit has its top bit set.
  u8 halve = (u8)(((cost0 | cost1 | cost2 | cost3) & kPictureCostLimit) != 0);
  e.Cost[0] = (u8)(cost0 >> halve);
  e.Cost[1] = (u8)(cost1 >> halve);
  e.Cost[2] = (u8)(cost2 >> halve);
  e.Cost[3] = (u8)(cost3 >> halve);
  e.Sum = (u16)(e.Sum + (residual < 0 ? -residual : residual));
  if (e.Count == kPictureCountLimit) {
    e.Count = kPictureCountLimit / 2;
    e.Sum >>= 1;
  }
  e.NextBits = NextPictureNumberBits(e, aux);
}

// The adaptive length of the residual's number in this context, after its
// Count has taken the byte in.
inline i32 PictureNumberBits(const TPictureContext& e) { return e.NextBits; }
