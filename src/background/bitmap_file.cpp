#include "background/bitmap_file.h"

namespace {

// Keeps the size arithmetic far from overflow; no screen is this large.
const i64 kMaxBitmapSide = 1 << 20;
const u32 kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3;

bool KnownDepth(u32 bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

i64 BitmapPixelOffset(const u8* fileHeader, i32 size) {
  if (size < kBitmapFileHeaderSize || fileHeader[0] != 'B' || fileHeader[1] != 'M') return -1;
  return GetLe32(fileHeader + 10);
}

i64 DibPixelsInBlock(const u8* block, i64 size, i64 pixelOffsetInFile) {
  if (size < kBitmapInfoHeaderSize || GetLe32(block) != (u32)kBitmapInfoHeaderSize) return -1;
  i64 width = (i32)GetLe32(block + 4), height = (i32)GetLe32(block + 8);
  u32 planes = GetLe16(block + 12), bits = GetLe16(block + 14);
  u32 compression = GetLe32(block + 16), imageSize = GetLe32(block + 20);
  u32 colorsUsed = GetLe32(block + 32);
  if (width <= 0 || height == 0 || planes != 1 || !KnownDepth(bits)) return -1;
  if (height < 0) height = -height;
  if (width > kMaxBitmapSide || height > kMaxBitmapSide) return -1;

  i64 table = 0;
  if (bits <= 8) {
    if (colorsUsed > (1u << bits)) return -1;
    table = 4 * (i64)(colorsUsed ? colorsUsed : 1u << bits);
  } else if (compression == kBitfields) {
    table = 12;
  } else if (colorsUsed > 256) {
    return -1;
  } else {
    table = 4 * (i64)colorsUsed;
  }

  i64 pixels = pixelOffsetInFile - kBitmapFileHeaderSize;
  if (pixels < kBitmapInfoHeaderSize + table || pixels > size) return -1;
  i64 needed;
  if (compression == kRgb || (compression == kBitfields && (bits == 16 || bits == 32))) {
    needed = (width * bits + 31) / 32 * 4 * height;
  } else if ((compression == kRle8 && bits == 8) || (compression == kRle4 && bits == 4)) {
    // Run-length pixels are read only as far as the image size says.
    if (imageSize == 0) return -1;
    needed = imageSize;
  } else {
    return -1;
  }
  return needed <= size - pixels ? pixels : -1;
}
