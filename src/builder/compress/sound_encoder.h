// The sound modes of method 2 (3..6), forward: each byte predicted the way
// the stub's decoder will predict it, the residuals sent with three code
// tables per channel and runs of zero residuals.
#pragma once
#include <cstddef>
#include <cstdint>

#include "builder/compress/bit_writer.h"
#include "builder/compress/segment_writer.h"

// Writes a sound segment of `size` bytes for `mode` (3 one channel, 4 two
// alternating, 5 three as 0 1 0 2, 6 three as 1 0 2 0), right after the
// mode change into it. It ends with the change `next` (none: the entry ends
// with the segment).
void WriteSoundSegment(BitWriter& out, const uint8_t* data, size_t size, int mode, const ModeChange& next = {});

// The bits a sound segment takes, for choosing between layouts.
size_t SoundSegmentBits(const uint8_t* data, size_t size, int mode);

// Sound layout of a PCM WAV file: the mode for its sample format (0 if none
// fits) and where its sample data starts and ends. 16-bit stereo fits two
// layouts (5: the low bytes share a channel, 6: the high bytes do); the one
// whose piece from the middle packs smaller is taken.
struct WavLayout {
  int mode = 0;
  size_t dataStart = 0, dataEnd = 0;
};
WavLayout FindWavLayout(const uint8_t* data, size_t size);
