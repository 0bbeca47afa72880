#include "builder/compress/sound_encoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "builder/compress/code_table.h"
#include "builder/compress/huffman.h"
#include "decode/format.h"
#include "decode/predictor_tables.h"
#include "decode/sound_model.h"

namespace {

const int kMaxRun = kSoundRunSymbols;
const int kMinRun = 2;  // a single zero goes as a value: a run forces the next one to the third table

struct SoundSymbol {
  uint8_t table;
  uint16_t symbol;
};

// What the decoder reads, in the order it reads it.
std::vector<SoundSymbol> SymbolsFor(const uint8_t* data, size_t size, int layout, bool changes) {
  // Residual values (0, -1, 1, -2, ... as 0, 1, 2, 3, ...), from the data alone.
  std::vector<uint16_t> value(size);
  TPredictorTables aux;
  BuildPredictorTables(aux);
  TSoundChannel channels[3] = {};
  for (size_t i = 0; i < size; i++) {
    TSoundChannel& ch = channels[kSoundChannelOf[layout][i & 3]];
    int lin = SoundLinearPrediction(ch);
    uint8_t r = (uint8_t)(data[i] - SoundPrediction(ch, lin));
    value[i] = r <= 127 ? (uint16_t)(2 * r) : (uint16_t)(2 * (255 - r) + 1);
    UpdateSoundPredictor(aux, ch, lin, data[i]);
  }
  // Zeros that follow each byte in its channel, itself included (up to a run).
  std::vector<uint8_t> zerosFrom(size);
  size_t nextOf[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};
  for (size_t i = size; i-- > 0;) {
    int c = kSoundChannelOf[layout][i & 3];
    int after = nextOf[c] == SIZE_MAX ? 0 : zerosFrom[nextOf[c]];
    zerosFrom[i] = value[i] == 0 ? (uint8_t)std::min(after + 1, kMaxRun) : 0;
    nextOf[c] = i;
  }

  std::vector<SoundSymbol> out;
  out.reserve(size + 1);
  int state[3] = {0, 0, 0}, runLeft[3] = {0, 0, 0}, avg[3] = {0, 0, 0}, high[3] = {0, 0, 0};
  for (size_t i = 0; i < size; i++) {
    int c = kSoundChannelOf[layout][i & 3];
    uint8_t low = (uint8_t)(kSoundTablesPerChannel * c + high[c]);
    if (state[c] == 2) {
      if (--runLeft[c] == 0) state[c] = 1;
    } else if (state[c] == 1) {
      out.push_back({(uint8_t)(kSoundTablesPerChannel * c + kSoundRunTable), value[i]});
      state[c] = 0;
    } else if (zerosFrom[i] >= kMinRun) {
      int run = zerosFrom[i];
      out.push_back({low, (uint16_t)(run - 1)});
      runLeft[c] = run - 1;
      state[c] = 2;
    } else {
      out.push_back({low, (uint16_t)(kSoundRunSymbols + value[i])});
      avg[c] = ((avg[c] * 7) >> 3) + value[i];
      high[c] = avg[c] > kSoundHighAverage;
    }
  }
  if (changes) {
    int c = kSoundChannelOf[layout][size & 3];
    int t = state[c] == 1 ? kSoundRunTable : high[c];
    out.push_back({(uint8_t)(kSoundTablesPerChannel * c + t), (uint16_t)kSoundModeChange});
  }
  return out;
}

int LastUsed(const uint8_t* lengths, int alphabet) {
  int last = 0;
  for (int s = 0; s < alphabet; s++)
    if (lengths[s]) last = s;
  return last;
}

}  // namespace

void WriteSoundSegment(BitWriter& out, const uint8_t* data, size_t size, int mode, const ModeChange& next) {
  int layout = mode - kModeSoundFirst;
  int tables = kSoundTableCounts[layout];
  std::vector<SoundSymbol> symbols = SymbolsFor(data, size, layout, next.count > 0);
  // A run that would end past the segment cannot happen: runs count the
  // channel's own zeros inside it. The decoder stops in a run's middle only
  // at the entry's end.
  size_t blocks = (symbols.size() + kMaxBlockSymbols - 1) / kMaxBlockSymbols;
  size_t done = 0;
  for (size_t b = 0; b < blocks; b++) {
    size_t count = (symbols.size() - done) / (blocks - b);
    std::vector<uint32_t> freq((size_t)tables * kSoundSymbols, 0);
    for (size_t k = done; k < done + count; k++) freq[(size_t)symbols[k].table * kSoundSymbols + symbols[k].symbol]++;
    std::vector<uint8_t> lengths((size_t)tables * kSoundSymbols);
    std::vector<uint16_t> codes((size_t)tables * kSoundSymbols);
    for (int t = 0; t < tables; t++) {
      uint8_t* l = &lengths[(size_t)t * kSoundSymbols];
      BuildCodeLengths(&freq[(size_t)t * kSoundSymbols], kSoundSymbols, kSoundTableBits, l);
      AssignCodes(l, LastUsed(l, kSoundSymbols), kSoundTableBits, &codes[(size_t)t * kSoundSymbols]);
      WriteCodeTable(out, l, kSoundSymbols);
    }
    out.Put((uint32_t)count, kSymbolCountBits);
    for (size_t k = done; k < done + count; k++) {
      size_t at = (size_t)symbols[k].table * kSoundSymbols + symbols[k].symbol;
      out.Put(codes[at], lengths[at]);
    }
    done += count;
  }
  out.Put(next.bits, next.count);
}

size_t SoundSegmentBits(const uint8_t* data, size_t size, int mode) {
  BitWriter out;
  WriteSoundSegment(out, data, size, mode);
  return out.BitCount();
}

namespace {

uint32_t Le(const uint8_t* p, int width) {
  uint32_t v = 0;
  for (int k = 0; k < width; k++) v |= (uint32_t)p[k] << (8 * k);
  return v;
}

const size_t kLayoutSample = 1 << 18;

// 16-bit stereo: modes 5 and 6 both give each of the four bytes of a frame a
// channel; which pairing predicts better depends on the recording. A piece
// from the middle decides (the start is often silence).
int LowOrHighShared(const uint8_t* samples, size_t size) {
  size_t n = std::min(size, kLayoutSample) & ~(size_t)3;
  const uint8_t* piece = samples + ((size - n) / 2 & ~(size_t)3);
  return SoundSegmentBits(piece, n, 6) < SoundSegmentBits(piece, n, 5) ? 6 : 5;
}

}  // namespace

WavLayout FindWavLayout(const uint8_t* data, size_t size) {
  WavLayout none;
  if (size < 44 || memcmp(data, "RIFF", 4) != 0 || memcmp(data + 8, "WAVE", 4) != 0) return none;
  int channels = 0, bits = 0;
  bool pcm = false;
  for (size_t at = 12; at + 8 <= size;) {
    uint32_t length = Le(data + at + 4, 4);
    size_t body = at + 8;
    if (memcmp(data + at, "fmt ", 4) == 0 && length >= 16 && body + 16 <= size) {
      const uint32_t kPcm = 1, kExtensible = 0xFFFE;
      uint32_t format = Le(data + body, 2);
      // The extensible header names its sample format in its sub-format's first two bytes.
      if (format == kExtensible && length >= 40 && body + 40 <= size) format = Le(data + body + 24, 2);
      pcm = format == kPcm;
      channels = (int)Le(data + body + 2, 2);
      bits = (int)Le(data + body + 14, 2);
    } else if (memcmp(data + at, "data", 4) == 0) {
      if (!pcm) return none;
      WavLayout w;
      w.dataStart = body;
      w.dataEnd = std::min(size, body + (size_t)length);
      if (bits == 8 && channels == 1) w.mode = 3;
      else if ((bits == 8 && channels == 2) || (bits == 16 && channels == 1)) w.mode = 4;
      else if (bits == 16 && channels == 2) w.mode = LowOrHighShared(data + w.dataStart, w.dataEnd - w.dataStart);
      return w.mode ? w : none;
    }
    at = body + length + (length & 1);
  }
  return none;
}
