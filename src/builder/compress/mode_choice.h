// Chooses how an entry is packed: plain LZ77 (method 1), or method 2 with
// the call filter for x86 code, delta blocks for tables of fixed-size
// records, the sound modes for PCM WAV files or picture mode for BMP pixel
// rows, by packing it each way that fits its kind and keeping the smallest
// (a large entry: by packing a piece of it both ways).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "builder/compress/compress.h"
#include "builder/compress/segment_writer.h"

struct PackedEntry {
  int method = 1;
  std::vector<uint8_t> packed;
  std::string modes;  // "" or the modes used, e.g. "calls" or "sound" (for listings and tests)
  // What the stub's dictionary holds after the entry, when that differs from
  // the entry's bytes (the call filter's and delta blocks' LZ77 segments hold
  // filtered bytes); a solid archive's next entry is packed against these.
  std::vector<uint8_t> dictionaryBytes;
  // The packing extended the history's index with the entry's bytes (the
  // dictionary bytes above where there are any).
  bool historyExtended = false;
};

// data[0, historyLength) is the dictionary's content before the entry, as
// for CompressLz. allowModes = false: method 1 only.
PackedEntry CompressEntry(const uint8_t* data, size_t historyLength, size_t totalLength,
                          const CompressOptions& options, bool allowModes = true);

// The plans worth trying for an entry of this kind (empty: plain LZ77 only).
std::vector<std::vector<Segment>> CandidatePlans(const uint8_t* entry, size_t size, const CompressOptions& options);

// The single ways, for tests: the whole entry through the call filter, and a
// WAV file's samples through the sound modes (empty when it is not one).
std::vector<uint8_t> CompressWithCallFilter(const uint8_t* data, size_t historyLength, size_t totalLength,
                                            const CompressOptions& options, std::vector<uint8_t>* filtered = nullptr);
std::vector<uint8_t> CompressAsSound(const uint8_t* data, size_t size);
