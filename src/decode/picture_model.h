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
};

const u16 kPictureStartSum = 4;
const u8 kPictureCountLimit = 128;
const u8 kPictureCostLimit = 128;
// Planes after the first may be sent as their difference to the plane before
// in the same pixel (mode 2 scales that one by 11/16), offset by this.
const i32 kPlaneOffset = 0x80;

inline void ResetPictureContext(TPictureContext& e) {
  e.Count = 0;
  e.Predictor = 0;
  e.Sum = kPictureStartSum;
  e.Cost[0] = e.Cost[1] = e.Cost[2] = e.Cost[3] = 0;
}

inline i32 QuantiseGradient(i32 v) {
  if (v <= -21) return -4;
  if (v <= -7) return -3;
  if (v <= -3) return -2;
  if (v <= -1) return -1;
  if (v == 0) return 0;
  if (v <= 2) return 1;
  if (v <= 6) return 2;
  if (v <= 20) return 3;
  return 4;
}

// The context of a byte from the gradients around it: dr above-right,
// a above, c above-left, b left.
inline i32 PictureContextIndex(u8 dr, u8 a, u8 c, u8 b) {
  i32 ctx = 81 * QuantiseGradient(dr - a) + 9 * QuantiseGradient(a - c) + QuantiseGradient(c - b);
  return ctx < 0 ? -ctx : ctx;
}

inline u8 FromPlaneBefore(i32 planeMode, u8 before) {
  if (planeMode == 1) return (u8)(before - kPlaneOffset);
  return (u8)(((before * 11) >> 4) - kPlaneOffset);
}

// A byte of the line above, as the plane mode sees it.
inline u8 AboveInPlaneMode(const u8* prev, i32 y, i32 planeMode) {
  if (planeMode != 1 && planeMode != 2) return prev[y];
  return (u8)(prev[y] - FromPlaneBefore(planeMode, prev[y - 1]));
}

inline i32 PredictPictureByte(const TPictureContext& e, u8 a, u8 b, u8 c) {
  switch (e.Predictor) {
    case 0: return a;
    case 1: return b;
    case 2: return (a + b) >> 1;
    default: return a + b - c;
  }
}

// After a byte: each predictor's recent cost, the best of them for the next
// byte, and the running mean of the residuals, both halved now and then so
// that the context follows the picture.
inline void AdaptPictureContext(TPictureContext& e, u8 decoded, u8 a, u8 b, u8 c, i32 residual,
                                const TPredictorTables& aux) {
  e.Cost[0] = (u8)(e.Cost[0] + aux.ZigzagBits[(u8)(decoded - a)]);
  e.Cost[1] = (u8)(e.Cost[1] + aux.ZigzagBits[(u8)(decoded - b)]);
  e.Cost[2] = (u8)(e.Cost[2] + aux.ZigzagBits[(u8)(decoded - ((a + b) >> 1))]);
  e.Cost[3] = (u8)(e.Cost[3] + aux.ZigzagBits[(u8)(decoded - (a + b - c))]);
  u8 best = 0;
  for (u8 k = 1; k < 4; k++)
    if (e.Cost[k] < e.Cost[best]) best = k;
  e.Predictor = best;
  if (e.Cost[0] >= kPictureCostLimit || e.Cost[1] >= kPictureCostLimit ||
      e.Cost[2] >= kPictureCostLimit || e.Cost[3] >= kPictureCostLimit)
    for (i32 k = 0; k < 4; k++) e.Cost[k] >>= 1;
  e.Sum = (u16)(e.Sum + (residual < 0 ? -residual : residual));
  if (e.Count == kPictureCountLimit) {
    e.Count = kPictureCountLimit / 2;
    e.Sum >>= 1;
  }
}

// The adaptive length of the residual's number in this context.
inline i32 PictureNumberBits(const TPictureContext& e, const TPredictorTables& aux) {
  u32 mean = e.Sum / e.Count;
  return aux.BitLengths[mean > 255 ? 255 : mean];
}
