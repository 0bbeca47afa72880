#include "builder/compress/delta_encoder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "decode/format.h"

namespace {

const size_t kMinDeltaEntry = 4096;
const size_t kSampleBytes = 1 << 17;
// Record sizes tried: every size up to 64, then the usual wider ones.
const int kWideDistances[] = {72, 80, 96, 112, 128, 160, 192, 224, 255};
// A distance has to promise this much over the plain bytes' order-0 entropy
// before the sample is packed both ways.
const double kPromise = 0.9;
const int kFinalists = 3;

// Order-0 bits of n bytes with these counts.
double EntropyBits(const uint32_t* counts, size_t n) {
  double bits = 0;
  for (int b = 0; b < 256; b++)
    if (counts[b]) bits -= (double)counts[b] * std::log2((double)counts[b] / (double)n);
  return bits;
}

double EntropyBits(const uint8_t* data, size_t size) {
  uint32_t counts[256] = {};
  for (size_t i = 0; i < size; i++) counts[data[i]]++;
  return EntropyBits(counts, size);
}

// Order-0 bits of the bytes as differences to the byte `distance` before,
// scaled to all n bytes: what the delta blocks' rows cost, near enough, at
// the price of one pass.
double DifferenceBits(const uint8_t* data, size_t n, int distance) {
  uint32_t counts[256] = {};
  for (size_t i = (size_t)distance; i < n; i++) counts[(uint8_t)(data[i] - data[i - (size_t)distance])]++;
  size_t counted = n - (size_t)distance;
  return EntropyBits(counts, counted) * (double)n / (double)counted;
}

// The sample as the delta segment's LZ77 stream would carry it.
std::vector<uint8_t> DeltaCoded(const uint8_t* data, size_t size, int distance) {
  size_t whole = size - size % (size_t)distance;
  std::vector<uint8_t> out(whole);
  uint8_t acc = 0;
  size_t block = DeltaBlockLength(distance);
  for (size_t at = 0; at < whole; at += block) {
    size_t n = std::min(block, whole - at);
    EncodeDeltaBlock(data + at, n, distance, acc, out.data() + at);
  }
  return out;
}

}  // namespace

size_t DeltaBlockLength(int distance) { return (size_t)(kMaxDeltaBlock / distance) * (size_t)distance; }

void EncodeDeltaBlock(const uint8_t* block, size_t size, int distance, uint8_t& acc, uint8_t* out) {
  size_t step = size / (size_t)distance;
  uint8_t before = acc;
  size_t k = 0;
  for (size_t row = 0; row < (size_t)distance; row++) {
    for (size_t col = 0; col < step; col++, k++) {
      uint8_t byte = block[col * (size_t)distance + row];
      out[k] = (uint8_t)(byte - before);
      before = byte;
    }
  }
  acc = before;
}

int FindDeltaDistance(const uint8_t* data, size_t size, const CompressOptions& options) {
  if (size < kMinDeltaEntry) return 0;
  size_t sampleSize = std::min(size, kSampleBytes);
  const uint8_t* sample = data + (size - sampleSize) / 2;
  double plain = EntropyBits(sample, sampleSize);

  std::vector<int> distances;
  for (int d = 1; d <= 64; d++) distances.push_back(d);
  distances.insert(distances.end(), std::begin(kWideDistances), std::end(kWideDistances));
  std::vector<std::pair<double, int>> ranked;
  for (int d : distances) {
    if ((size_t)d * 16 > sampleSize) break;
    ranked.push_back({DifferenceBits(sample, sampleSize, d), d});
  }
  std::sort(ranked.begin(), ranked.end());
  if (ranked.empty() || ranked[0].first > kPromise * plain) return 0;

  // Entropy ignores repeats: the LZ77 coder has the last word.
  CompressOptions quick = options;
  quick.level = std::min(options.level, 6);
  size_t best = CompressLz(sample, 0, sampleSize, quick).size();
  int bestDistance = 0;
  for (int k = 0; k < kFinalists && k < (int)ranked.size(); k++) {
    if (ranked[(size_t)k].first > kPromise * plain) break;
    int d = ranked[(size_t)k].second;
    std::vector<uint8_t> coded = DeltaCoded(sample, sampleSize, d);
    size_t packed = CompressLz(coded.data(), 0, coded.size(), quick).size();
    if (packed < best) best = packed, bestDistance = d;
  }
  return bestDistance;
}

namespace {

const size_t kRegionWindow = 2048;
const int kRegionDistances[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32};
// A window joins a region when its differences need this share of the bits
// of its plain bytes (both counted order-0), or less.
const double kRegionGain = 0.7;
const size_t kMinRegion = 2 * kRegionWindow;

}  // namespace

std::vector<DeltaRegion> FindDeltaRegions(const uint8_t* data, size_t size) {
  std::vector<DeltaRegion> regions;
  for (size_t at = 0; at + kRegionWindow <= size; at += kRegionWindow) {
    double plain = EntropyBits(data + at, kRegionWindow);
    double best = kRegionGain * plain;
    int bestDistance = 0;
    for (int d : kRegionDistances) {
      double bits = DifferenceBits(data + at, kRegionWindow, d);
      if (bits < best) best = bits, bestDistance = d;
    }
    if (!bestDistance) continue;
    if (!regions.empty() && regions.back().end == at && regions.back().distance == bestDistance)
      regions.back().end = at + kRegionWindow;
    else
      regions.push_back({at, at + kRegionWindow, bestDistance});
  }
  std::vector<DeltaRegion> kept;
  for (DeltaRegion r : regions) {
    r.end -= (r.end - r.begin) % (size_t)r.distance;
    if (r.end - r.begin >= kMinRegion) kept.push_back(r);
  }
  return kept;
}
