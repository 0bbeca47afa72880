#include "decode/picture_decoder.h"

#include <stdlib.h>
#include <string.h>

#include "decode/mode_bits.h"

namespace {

// Rows wider than this (or with more planes) are not pictures this system
// could have written; they end the entry rather than ask for the memory.
const i32 kMaxRowBytes = 1 << 24;

// One plane of a row: its bytes as they are (plane modes 0 and 3, where 3
// decodes but leaves the buffer's byte) or as differences to the plane
// before (1 and 2); the tests of the mode are selects the loop predicts.
// Returns the end of the positions it may have written: the row when the
// input lasts.
i32 DecodePlane(TPictureState& p, const TPredictorTables& aux, TBitInput& bits, i32 plane, i32 planeMode,
                TPictureContext* table) {
  const u8* prev = p.Prev;
  u8* cur = p.Cur;
  const i32 width = p.Width, planes = p.Planes;
  const bool difference = planeMode == 1 || planeMode == 2, keepBuffer = planeMode == 3;
  TModeBits in(bits);
  u8 a = 0, b = 0, c = 0, decoded = 0;
  if (difference) a = b = c = decoded = kPlaneOffset;
  u8 dr = AboveInPlaneMode(prev, plane, planeMode);  // above-right of the pixel before the first
  i32 x = plane;
  for (; x < width && !in.Overrun; x += planes) {
    c = a;
    a = dr;
    b = decoded;
    dr = AboveInPlaneMode(prev, x + planes, planeMode);
    TPictureContext& e = table[PictureContextIndex(aux, dr, a, c, b)];
    e.Count += 1;
    u32 v = in.Number(PictureNumberBits(e)) & 0xFF;
    i32 r = (i32)(v >> 1) ^ -(i32)(v & 1);  // 0, -1, 1, -2, ...
    decoded = (u8)(PredictPictureByte(e, a, b, c) + r);
    AdaptPictureContext(e, decoded, a, b, c, r, aux);
    if (difference)
      cur[x] = (u8)(decoded + FromPlaneBefore(planeMode, cur[x - 1]));
    else if (!keepBuffer)
      cur[x] = decoded;
  }
  in.Save();
  return x < width ? x : width;
}

void DecodeRow(TPictureState& p, const TPredictorTables& aux, TBitInput& in) {
  i32 written = 0;
  // Past the end of the input no plane writes a byte, and a damaged stream
  // may ask for millions of planes: they end with the input.
  for (i32 plane = 0; plane < p.Planes && !in.Overrun; plane++) {
    i32 planeMode = plane == 0 ? 0 : (i32)ReadBits(in, kPlaneModeBits);
    i32 end = DecodePlane(p, aux, in, plane, planeMode, p.Context[plane == 0 ? 0 : 1]);
    if (written < end) written = end;
  }
  // A row cut short by the end of the input leaves the rest of its buffer
  // as it was.
  written += (i32)(p.Cur - p.Lines);
  if (p.LinesDirty < written) p.LinesDirty = written;
  p.BytesLeft = p.Width;
  u8* finished = p.Cur;
  p.Cur = p.Prev;
  p.Prev = finished;
}

}  // namespace

bool StartPicture(TPictureState& p, TBitInput& in, const TPredictorTables& aux) {
  u32 width = ReadNumber(in, kPictureWidthBits);
  u32 planes = ReadNumber(in, kPicturePlanesBits);
  if ((u64)width + 2 * (u64)planes > (u64)kMaxRowBytes) return false;
  i32 line = (i32)(2 * planes + width);
  // One block for both rows, kept and grown rather than allocated anew at
  // every change into this mode. Never left empty: rows of width 0 and no
  // planes still point into it.
  if (!p.Lines || p.LinesCapacity < 2 * line) {
    free(p.Lines);
    p.Lines = (u8*)calloc((size_t)(2 * line) + 1, 1);
    p.LinesCapacity = p.Lines ? 2 * line : 0;
    p.LinesDirty = 0;
    if (!p.Lines) return false;
  }
  memset(p.Lines, 0, (size_t)p.LinesDirty);
  p.LinesDirty = 0;
  p.Width = (i32)width;
  p.Planes = (i32)planes;
  p.Cur = p.Lines + planes;
  p.Prev = p.Lines + line + planes;
  TPictureContext fresh;
  ResetPictureContext(fresh, aux);
  for (i32 t = 0; t < 2; t++) {
    for (i32 k = 0; k < kPictureContexts; k++) p.Context[t][k] = fresh;
  }
  p.BytesLeft = 0;
  return true;
}

// A row longer than what is left of the entry is cut at the entry's end.
i32 DecodePicture(TPictureState& p, const TPredictorTables& aux, TBitInput& in, i64& remaining, u8* buffer, i32 size,
                  bool& modeChange) {
  i32 done = 0;
  while (done < size && remaining > 0) {
    if (p.BytesLeft == 0) {
      if (in.Overrun) break;  // past the end of the input: the entry ends short
      if (ReadBits(in, 1) == 0) {
        modeChange = true;
        break;
      }
      DecodeRow(p, aux, in);
    }
    i64 n = size - done;
    if (n > p.BytesLeft) n = p.BytesLeft;
    if (n > remaining) n = remaining;
    memcpy(buffer + done, p.Prev + (p.Width - p.BytesLeft), (size_t)n);
    done += (i32)n;
    p.BytesLeft -= (i32)n;
    remaining -= n;
  }
  return done;
}

void ReleasePicture(TPictureState& p) {
  free(p.Lines);
  p.Lines = nullptr;
  p.LinesCapacity = p.LinesDirty = 0;
}
