// Method 2's stream from a plan of segments: LZ77 segments (plain, through
// the call filter, or as delta blocks) parsed into one token run, sound and
// picture segments written by their own coders, each segment ending with the
// mode change that names the next.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "builder/compress/compress.h"

struct Segment {
  int mode = 0;                // kModeLz, kModeDelta, kModeCalls, sound 3..6, kModePicture
  size_t begin = 0, end = 0;   // offsets in the entry
  int distance = 0;            // delta: the record size, 1..255; the length is a whole number of records
  int setting = 0;             // calls: the filter's setting
  int width = 0, planes = 0;   // picture: bytes per row and interleaved planes; the length is whole rows
};

// The bits after a mode-change code that name `mode` and its parameters;
// for a delta segment those of its first block.
struct ModeChange {
  uint32_t bits = 0;
  int count = 0;  // 0: no change, the entry ends
};

struct ModeStream {
  std::vector<uint8_t> packed;
  // What the decoder's dictionary holds after the entry: the filtered and
  // delta-coded bytes where LZ77 segments carried them, else the entry's own.
  std::vector<uint8_t> dictionaryBytes;
};

// data[0, historyLength) is the dictionary's content before the entry;
// the segments cover the entry data[historyLength, totalLength) in order.
// Throws std::logic_error for a plan the decoder could not follow.
ModeStream WriteModeStream(const uint8_t* data, size_t historyLength, size_t totalLength,
                           const std::vector<Segment>& plan, const CompressOptions& options);

// The modes of a plan for listings: "calls", "delta", "sound", "picture",
// in that order, comma-separated; empty for plain LZ77 only.
std::string ModeNames(const std::vector<Segment>& plan);
