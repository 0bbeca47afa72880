#include "decode/picture_decoder.h"

#include <stdlib.h>
#include <string.h>

#include "decode/decoder.h"

namespace {

// Rows wider than this (or with more planes) are not pictures this system
// could have written; they end the entry rather than ask for the memory.
const i32 kMaxRowBytes = 1 << 24;
const u16 kStartSum = 4;
const u8 kCountLimit = 128;
const u8 kCostLimit = 128;
const i32 kPlaneOffset = 0x80;

i32 Quantise(i32 v) {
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

// Planes after the first may be sent as their difference to the plane before
// in the same pixel (mode 2 scales that one by 11/16), offset by 0x80.
u8 FromPlaneBefore(i32 planeMode, u8 before) {
  if (planeMode == 1) return (u8)(before - kPlaneOffset);
  return (u8)(((before * 11) >> 4) - kPlaneOffset);
}

// A byte of the line above, as the plane mode sees it.
u8 Above(const u8* prev, i32 y, i32 planeMode) {
  if (planeMode != 1 && planeMode != 2) return prev[y];
  return (u8)(prev[y] - FromPlaneBefore(planeMode, prev[y - 1]));
}

void UpdateCosts(TPictureContext& e, u8 decoded, u8 a, u8 b, u8 c, const TPredictorTables& aux) {
  e.Cost[0] = (u8)(e.Cost[0] + aux.ZigzagBits[(u8)(decoded - a)]);
  e.Cost[1] = (u8)(e.Cost[1] + aux.ZigzagBits[(u8)(decoded - b)]);
  e.Cost[2] = (u8)(e.Cost[2] + aux.ZigzagBits[(u8)(decoded - ((a + b) >> 1))]);
  e.Cost[3] = (u8)(e.Cost[3] + aux.ZigzagBits[(u8)(decoded - (a + b - c))]);
  u8 best = 0;
  for (u8 k = 1; k < 4; k++)
    if (e.Cost[k] < e.Cost[best]) best = k;
  e.Predictor = best;
  if (e.Cost[0] >= kCostLimit || e.Cost[1] >= kCostLimit || e.Cost[2] >= kCostLimit || e.Cost[3] >= kCostLimit)
    for (i32 k = 0; k < 4; k++) e.Cost[k] >>= 1;
}

void DecodePlane(TDecoder& d, TPictureState& p, i32 plane, i32 planeMode, TPictureContext* table) {
  const TPredictorTables& aux = d.Modes.Aux;
  const u8* prev = p.Prev;
  u8* cur = p.Cur;
  u8 a = 0, b = 0, c = 0, decoded = 0;
  if (planeMode == 1 || planeMode == 2) a = b = c = decoded = kPlaneOffset;
  u8 dr = Above(prev, plane, planeMode);  // above-right of the pixel before the first
  for (i32 x = plane; x < p.Width && !d.Bits.Overrun; x += p.Planes) {
    c = a;
    a = dr;
    b = decoded;
    dr = Above(prev, x + p.Planes, planeMode);
    i32 ctx = 81 * Quantise(dr - a) + 9 * Quantise(a - c) + Quantise(c - b);
    TPictureContext& e = table[ctx < 0 ? -ctx : ctx];
    e.Count += 1;
    u32 mean = e.Sum / e.Count;
    u32 v = ReadNumber(d.Bits, aux.BitLengths[mean > 255 ? 255 : mean]) & 0xFF;
    i32 r = (v & 1) ? -(i32)(v / 2) - 1 : (i32)(v / 2);
    i32 prediction;
    switch (e.Predictor) {
      case 0: prediction = a; break;
      case 1: prediction = b; break;
      case 2: prediction = (a + b) >> 1; break;
      default: prediction = a + b - c; break;
    }
    decoded = (u8)(prediction + r);
    UpdateCosts(e, decoded, a, b, c, aux);
    e.Sum = (u16)(e.Sum + (r < 0 ? -r : r));
    if (e.Count == kCountLimit) {
      e.Count = kCountLimit / 2;
      e.Sum >>= 1;
    }
    if (planeMode == 0)
      cur[x] = decoded;
    else if (planeMode == 1 || planeMode == 2)
      cur[x] = (u8)(decoded + FromPlaneBefore(planeMode, cur[x - 1]));
    // Plane mode 3 leaves the byte the buffer held.
  }
}

void DecodeRow(TDecoder& d, TPictureState& p) {
  for (i32 plane = 0; plane < p.Planes; plane++) {
    i32 planeMode = plane == 0 ? 0 : (i32)ReadBits(d.Bits, kPlaneModeBits);
    DecodePlane(d, p, plane, planeMode, p.Context[plane == 0 ? 0 : 1]);
  }
  p.BytesLeft = p.Width;
  u8* finished = p.Cur;
  p.Cur = p.Prev;
  p.Prev = finished;
}

}  // namespace

bool StartPicture(TDecoder& d) {
  TPictureState& p = d.Modes.Picture;
  u32 width = ReadNumber(d.Bits, kPictureWidthBits);
  u32 planes = ReadNumber(d.Bits, kPicturePlanesBits);
  if ((u64)width + 2 * (u64)planes > (u64)kMaxRowBytes) return false;
  i32 line = (i32)(2 * planes + width);
  // One block for both rows, kept and grown rather than allocated anew at
  // every change into this mode.
  if (p.LinesCapacity < 2 * line) {
    free(p.Lines);
    p.Lines = (u8*)malloc((size_t)(2 * line));
    p.LinesCapacity = p.Lines ? 2 * line : 0;
    if (!p.Lines) return false;
  }
  memset(p.Lines, 0, (size_t)(2 * line));
  p.Width = (i32)width;
  p.Planes = (i32)planes;
  p.Cur = p.Lines + planes;
  p.Prev = p.Lines + line + planes;
  for (i32 t = 0; t < 2; t++) {
    for (i32 k = 0; k < kPictureContexts; k++) {
      TPictureContext& e = p.Context[t][k];
      e.Count = 0;
      e.Predictor = 0;
      e.Sum = kStartSum;
      e.Cost[0] = e.Cost[1] = e.Cost[2] = e.Cost[3] = 0;
    }
  }
  p.BytesLeft = 0;
  return true;
}

// Rows until size is reached, the entry is complete or a mode change comes.
// A row longer than what is left of the entry is cut at the entry's end.
i32 DecodePicture(TDecoder& d, u8* buffer, i32 size) {
  TPictureState& p = d.Modes.Picture;
  i32 done = 0;
  while (done < size && d.RemainingSize > 0) {
    if (p.BytesLeft == 0) {
      if (d.Bits.Overrun) break;  // past the end of the input: the entry ends short
      if (ReadBits(d.Bits, 1) == 0) {
        ReadModeChange(d.Bits, d.Modes);
        break;
      }
      DecodeRow(d, p);
    }
    i64 n = size - done;
    if (n > p.BytesLeft) n = p.BytesLeft;
    if (n > d.RemainingSize) n = d.RemainingSize;
    memcpy(buffer + done, p.Prev + (p.Width - p.BytesLeft), (size_t)n);
    done += (i32)n;
    p.BytesLeft -= (i32)n;
    d.RemainingSize -= n;
  }
  return done;
}

void ReleasePicture(TPictureState& p) {
  free(p.Lines);
  p.Lines = nullptr;
  p.LinesCapacity = 0;
}
