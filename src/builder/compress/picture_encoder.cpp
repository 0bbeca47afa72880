/*
 * Codes picture segments row by row and plane by plane. Each byte is predicted from its left,
 * above, upper-left and upper-right neighbours in the same plane, through a table of adaptive
 * contexts. The signed residual is folded to an unsigned number and written as low bits plus a
 * unary quotient. PictureCoder keeps two line buffers that swap after each row. For planes after
 * the first, it tries every plane mode on a copy of the contexts, counting bits only, and codes
 * the cheapest for real. FindBmpLayout reads an uncompressed BMP header to find the rows to hand
 * it.
 */
#include "builder/compress/picture_encoder.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "decode/format.h"
#include "decode/picture_model.h"
#include "decode/predictor_tables.h"

namespace {

const int kPlaneModes = 3;  // mode 3 (keep the buffer's byte) is never worth sending

// Writes v in k bits, then the quotient v >> k as that many ones and a closing zero. For v = 13
// and k = 2 this is 2 bits, then three ones and a zero: 6 bits, the same k + (v >> k) + 1 that
// Plane counts.
void PutNumber(BitWriter* out, uint32_t v, int k) {
  out->Put(v, k);
  for (uint32_t q = v >> k; q > 0; q--) out->Put(1, 1);
  out->Put(0, 1);
}

class PictureCoder {
 public:
  PictureCoder(int width, int planes) : width_(width), planes_(planes) {
    BuildPredictorTables(aux_);
    for (auto& table : contexts_)
      for (TPictureContext& e : table) ResetPictureContext(e, aux_);
    // Each line has `planes` bytes of padding at both ends, so the reads at x - 1 and x + planes
    // stay inside. The zeroed buffer makes the first row's upper line all zeros.
    size_t line = 2 * (size_t)planes + (size_t)width;
    lines_.assign(2 * line, 0);
    cur_ = lines_.data() + planes;
    prev_ = lines_.data() + line + planes;
  }

  // One row: planes after the first in the plane mode that costs least.
  void Row(BitWriter& out, const uint8_t* row) {
    for (int plane = 0; plane < planes_; plane++) {
      TPictureContext* table = contexts_[plane == 0 ? 0 : 1];
      int planeMode = 0;
      if (plane > 0) {
        uint64_t best = UINT64_MAX;
        for (int m = 0; m < kPlaneModes; m++) {
          // Trials run on a copy, so counting leaves the real contexts untouched; on equal bits
          // the lower mode wins.
          std::memcpy(trial_, table, sizeof trial_);
          uint64_t bits = Plane(nullptr, row, plane, m, trial_);
          if (bits < best) best = bits, planeMode = m;
        }
        out.Put((uint32_t)planeMode, kPlaneModeBits);
      }
      Plane(&out, row, plane, planeMode, table);
    }
    // The row just coded becomes the upper line of the next.
    std::swap(cur_, prev_);
  }

 private:
  // Codes one plane of the row (out = nullptr: only counts its bits) and
  // leaves its bytes in the current line, as the decoder does.
  uint64_t Plane(BitWriter* out, const uint8_t* row, int plane, int planeMode, TPictureContext* table) {
    const uint8_t* prev = prev_;
    uint8_t* cur = cur_;
    uint8_t a = 0, b = 0, c = 0, decoded = 0;
    if (planeMode == 1 || planeMode == 2) a = b = c = decoded = kPlaneOffset;
    uint8_t dr = AboveInPlaneMode(prev, plane, planeMode);
    uint64_t bits = 0;
    for (int x = plane; x < width_; x += planes_) {
      c = a;
      a = dr;
      b = decoded;
      dr = AboveInPlaneMode(prev, x + planes_, planeMode);
      TPictureContext& e = table[PictureContextIndex(aux_, dr, a, c, b)];
      e.Count += 1;
      int k = PictureNumberBits(e);
      uint8_t want = row[x];
      // Modes 1 and 2 code the byte's difference from the same pixel's byte in the plane before.
      if (planeMode != 0) want = (uint8_t)(want - FromPlaneBefore(planeMode, cur[x - 1]));
      // The residual wraps to -128..127 and folds as 0, -1, 1, -2 to 0, 1, 2, 3; r = -3 gives 5.
      int r = (int8_t)(uint8_t)(want - PredictPictureByte(e, a, b, c));
      uint32_t v = r >= 0 ? (uint32_t)(2 * r) : (uint32_t)(-2 * r - 1);
      bits += (uint64_t)k + (v >> k) + 1;
      if (out) PutNumber(out, v, k);
      decoded = want;
      AdaptPictureContext(e, decoded, a, b, c, r, aux_);
      // The line keeps the raw byte, not the difference, for later predictions and the next plane.
      cur[x] = row[x];
    }
    return bits;
  }

  int width_, planes_;
  TPredictorTables aux_;
  std::vector<uint8_t> lines_;
  uint8_t* cur_;
  uint8_t* prev_;
  TPictureContext contexts_[2][kPictureContexts];
  TPictureContext trial_[kPictureContexts];
};

void PutNumberOf(BitWriter& out, uint32_t v, int k) { PutNumber(&out, v, k); }

uint32_t Le(const uint8_t* p, int width) {
  uint32_t v = 0;
  for (int k = 0; k < width; k++) v |= (uint32_t)p[k] << (8 * k);
  return v;
}

}  // namespace

void WritePictureSegment(BitWriter& out, const uint8_t* data, size_t rows, int width, int planes,
                         const ModeChange& next) {
  PutNumberOf(out, (uint32_t)width, kPictureWidthBits);
  PutNumberOf(out, (uint32_t)planes, kPicturePlanesBits);
  std::unique_ptr<PictureCoder> coder(new PictureCoder(width, planes));
  for (size_t y = 0; y < rows; y++) {
    // A one bit before each row announces another row; a zero bit before the next mode change ends
    // the picture.
    out.Put(1, 1);
    coder->Row(out, data + y * (size_t)width);
  }
  if (next.count) {
    out.Put(0, 1);
    out.Put(next.bits, next.count);
  }
}

BmpLayout FindBmpLayout(const uint8_t* data, size_t size) {
  BmpLayout none;
  // 54 bytes: the 14-byte file header plus the smallest 40-byte info header.
  if (size < 54 || data[0] != 'B' || data[1] != 'M') return none;
  uint32_t pixels = Le(data + 10, 4);
  uint32_t info = Le(data + 14, 4);
  if (info < 40 || (size_t)14 + info > size) return none;
  int32_t width = (int32_t)Le(data + 18, 4);
  int32_t height = (int32_t)Le(data + 22, 4);
  uint32_t bitCount = Le(data + 28, 2);
  uint32_t compression = Le(data + 30, 4);
  const uint32_t kRgb = 0, kBitFields = 3;
  if (compression != kRgb && compression != kBitFields) return none;
  if (width <= 0 || height == 0 || height == INT32_MIN) return none;
  int planes = bitCount == 32 ? 4 : bitCount == 24 ? 3 : bitCount == 16 ? 2 : bitCount == 8 ? 1 : 0;
  if (!planes) return none;
  // Rows are padded to 4 bytes: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3 words, so 12
  // bytes.
  uint64_t stride = (((uint64_t)width * bitCount + 31) / 32) * 4;
  // The decoder keeps two rows; anything wider is not a picture worth the mode.
  if (stride > (1u << 20) || pixels >= size) return none;
  // A negative height marks a top-down BMP; only its size counts, capped by the whole rows present
  // after pixelStart.
  size_t rows = std::min<size_t>((size_t)std::abs((long)height), (size - pixels) / stride);
  if (rows < 2) return none;
  BmpLayout layout;
  layout.pixelStart = pixels;
  layout.rows = rows;
  // Here width means bytes per row, padding included.
  layout.width = (int)stride;
  layout.planes = planes;
  return layout;
}
