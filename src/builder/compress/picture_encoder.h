// Picture mode (7) of method 2, forward: rows of interleaved planes, every
// byte predicted exactly as the stub's decoder will predict it, the residual
// sent as a number of adaptive length. Lossless: the residual is always the
// exact difference to the prediction.
#pragma once
#include <cstddef>
#include <cstdint>

#include "builder/compress/bit_writer.h"
#include "builder/compress/segment_writer.h"

// Writes `rows` rows of `width` bytes with `planes` interleaved planes
// (1..kMaxPicturePlanes), right after the mode change into mode 7: the width
// and planes, then each row; ends with `next` (when it has bits).
void WritePictureSegment(BitWriter& out, const uint8_t* data, size_t rows, int width, int planes,
                         const ModeChange& next);

const int kMaxPicturePlanes = 4;

// Where a BMP file's pixel rows lie: the bytes per row (with the padding to
// 4 bytes), the planes (bytes per pixel, or 1 for palette pictures) and the
// rows present in the file. rows = 0 when it is not an uncompressed BMP.
struct BmpLayout {
  size_t pixelStart = 0, rows = 0;
  int width = 0, planes = 0;
};
BmpLayout FindBmpLayout(const uint8_t* data, size_t size);
