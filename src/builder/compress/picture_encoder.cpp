#include "builder/compress/picture_encoder.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "decode/format.h"
#include "decode/predictor_tables.h"

namespace {

const uint16_t kStartSum = 4;
const uint8_t kCountLimit = 128;
const uint8_t kCostLimit = 128;
const int kPlaneOffset = 0x80;
const int kPlaneModes = 3;  // mode 3 (keep the buffer's byte) is never worth sending

struct Context {
  uint8_t count = 0;
  uint8_t predictor = 0;
  uint16_t sum = kStartSum;
  uint8_t cost[4] = {0, 0, 0, 0};
};

int Quantise(int v) {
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

uint8_t FromPlaneBefore(int planeMode, uint8_t before) {
  if (planeMode == 1) return (uint8_t)(before - kPlaneOffset);
  return (uint8_t)(((before * 11) >> 4) - kPlaneOffset);
}

uint8_t Above(const uint8_t* prev, long y, int planeMode) {
  if (planeMode != 1 && planeMode != 2) return prev[y];
  return (uint8_t)(prev[y] - FromPlaneBefore(planeMode, prev[y - 1]));
}

void PutNumber(BitWriter* out, uint32_t v, int k) {
  out->Put(v, k);
  for (uint32_t q = v >> k; q > 0; q--) out->Put(1, 1);
  out->Put(0, 1);
}

class PictureCoder {
 public:
  PictureCoder(int width, int planes) : width_(width), planes_(planes) {
    BuildPredictorTables(aux_);
    size_t line = 2 * (size_t)planes + (size_t)width;
    lines_.assign(2 * line, 0);
    cur_ = lines_.data() + planes;
    prev_ = lines_.data() + line + planes;
  }

  // One row: planes after the first in the plane mode that costs least.
  void Row(BitWriter& out, const uint8_t* row) {
    for (int plane = 0; plane < planes_; plane++) {
      Context* table = contexts_[plane == 0 ? 0 : 1];
      int planeMode = 0;
      if (plane > 0) {
        uint64_t best = UINT64_MAX;
        for (int m = 0; m < kPlaneModes; m++) {
          std::memcpy(trial_, table, sizeof trial_);
          uint64_t bits = Plane(nullptr, row, plane, m, trial_);
          if (bits < best) best = bits, planeMode = m;
        }
        out.Put((uint32_t)planeMode, kPlaneModeBits);
      }
      Plane(&out, row, plane, planeMode, table);
    }
    std::swap(cur_, prev_);
  }

 private:
  // Codes one plane of the row (out = nullptr: only counts its bits) and
  // leaves its bytes in the current line, as the decoder does.
  uint64_t Plane(BitWriter* out, const uint8_t* row, int plane, int planeMode, Context* table) {
    const uint8_t* prev = prev_;
    uint8_t* cur = cur_;
    uint8_t a = 0, b = 0, c = 0, decoded = 0;
    if (planeMode == 1 || planeMode == 2) a = b = c = decoded = kPlaneOffset;
    uint8_t dr = Above(prev, plane, planeMode);
    uint64_t bits = 0;
    for (long x = plane; x < width_; x += planes_) {
      c = a;
      a = dr;
      b = decoded;
      dr = Above(prev, x + planes_, planeMode);
      int ctx = 81 * Quantise(dr - a) + 9 * Quantise(a - c) + Quantise(c - b);
      Context& e = table[ctx < 0 ? -ctx : ctx];
      e.count += 1;
      unsigned mean = e.sum / e.count;
      int k = aux_.BitLengths[mean > 255 ? 255 : mean];
      int prediction;
      switch (e.predictor) {
        case 0: prediction = a; break;
        case 1: prediction = b; break;
        case 2: prediction = (a + b) >> 1; break;
        default: prediction = a + b - c; break;
      }
      uint8_t want = row[x];
      if (planeMode != 0) want = (uint8_t)(want - FromPlaneBefore(planeMode, cur[x - 1]));
      int r = (int8_t)(uint8_t)(want - prediction);
      uint32_t v = r >= 0 ? (uint32_t)(2 * r) : (uint32_t)(-2 * r - 1);
      bits += (uint64_t)k + (v >> k) + 1;
      if (out) PutNumber(out, v, k);
      decoded = want;
      UpdateCosts(e, decoded, a, b, c);
      e.sum = (uint16_t)(e.sum + std::abs(r));
      if (e.count == kCountLimit) {
        e.count = kCountLimit / 2;
        e.sum >>= 1;
      }
      cur[x] = row[x];
    }
    return bits;
  }

  void UpdateCosts(Context& e, uint8_t decoded, uint8_t a, uint8_t b, uint8_t c) {
    e.cost[0] = (uint8_t)(e.cost[0] + aux_.ZigzagBits[(uint8_t)(decoded - a)]);
    e.cost[1] = (uint8_t)(e.cost[1] + aux_.ZigzagBits[(uint8_t)(decoded - b)]);
    e.cost[2] = (uint8_t)(e.cost[2] + aux_.ZigzagBits[(uint8_t)(decoded - ((a + b) >> 1))]);
    e.cost[3] = (uint8_t)(e.cost[3] + aux_.ZigzagBits[(uint8_t)(decoded - (a + b - c))]);
    uint8_t best = 0;
    for (uint8_t k = 1; k < 4; k++)
      if (e.cost[k] < e.cost[best]) best = k;
    e.predictor = best;
    if (e.cost[0] >= kCostLimit || e.cost[1] >= kCostLimit || e.cost[2] >= kCostLimit || e.cost[3] >= kCostLimit)
      for (int k = 0; k < 4; k++) e.cost[k] >>= 1;
  }

  int width_, planes_;
  TPredictorTables aux_;
  std::vector<uint8_t> lines_;
  uint8_t* cur_;
  uint8_t* prev_;
  Context contexts_[2][kPictureContexts];
  Context trial_[kPictureContexts];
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
  uint64_t stride = (((uint64_t)width * bitCount + 31) / 32) * 4;
  // The decoder keeps two rows; anything wider is not a picture worth the mode.
  if (stride > (1u << 20) || pixels >= size) return none;
  size_t rows = std::min<size_t>((size_t)std::abs((long)height), (size - pixels) / stride);
  if (rows < 2) return none;
  BmpLayout layout;
  layout.pixelStart = pixels;
  layout.rows = rows;
  layout.width = (int)stride;
  layout.planes = planes;
  return layout;
}
