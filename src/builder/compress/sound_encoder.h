// The sound modes of method 2 (3..6), forward: each byte predicted the way
// the stub's decoder will predict it, the residuals sent with three code
// tables per channel and runs of zero residuals.
#pragma once
#include <cstddef>
#include <cstdint>

#include "builder/compress/bit_writer.h"

// Writes a sound segment of `size` bytes for `mode` (3 one channel, 4 two
// alternating, 5 three as 0 1 0 2, 6 three as 1 0 2 0), right after the
// mode change into it. When `nextMode` is 0 or more the segment ends with a
// change to it (mode 0 only: other modes carry parameters); -1 = the entry
// ends with the segment.
void WriteSoundSegment(BitWriter& out, const uint8_t* data, size_t size, int mode, int nextMode);

// Sound layout of a PCM WAV file: the mode for its sample format (0 if none
// fits) and where its sample data starts and ends.
struct WavLayout {
  int mode = 0;
  size_t dataStart = 0, dataEnd = 0;
};
WavLayout FindWavLayout(const uint8_t* data, size_t size);
