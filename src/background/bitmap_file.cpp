#include "background/bitmap_file.h"

namespace {

// Keeps the size arithmetic far from overflow; no screen is this large.
const u32 kMaxBitmapSide = 1 << 20;
const u32 kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3;

bool KnownDepth(u32 bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

i64 BitmapPixelOffset(const u8* fileHeader, i32 size) {
  if (size < kBitmapFileHeaderSize || fileHeader[0] != 'B' || fileHeader[1] != 'M') return -1;
  return GetLe32(fileHeader + 10);
}

// The sizes are bounded before they are multiplied, so only the last product
// and the comparisons with the block need 64 bits (each 64-bit step is several
// instructions on i686).
i64 DibPixelsInBlock(const u8* block, i64 size, i64 pixelOffsetInFile) {
  if (size < kBitmapInfoHeaderSize || GetLe32(block) != (u32)kBitmapInfoHeaderSize) return -1;
  i32 width = (i32)GetLe32(block + 4), height = (i32)GetLe32(block + 8);
  u32 planes = GetLe16(block + 12), bits = GetLe16(block + 14);
  u32 compression = GetLe32(block + 16), imageSize = GetLe32(block + 20);
  u32 colorsUsed = GetLe32(block + 32);
  if (width <= 0 || height == 0 || planes != 1 || !KnownDepth(bits)) return -1;
  u32 rows = height < 0 ? 0u - (u32)height : (u32)height;
  if ((u32)width > kMaxBitmapSide || rows > kMaxBitmapSide) return -1;

  i32 table = 0;
  if (bits <= 8) {
    if (colorsUsed > (1u << bits)) return -1;
    table = 4 * (i32)(colorsUsed ? colorsUsed : 1u << bits);
  } else if (compression == kBitfields) {
    table = 12;
  } else if (colorsUsed > 256) {
    return -1;
  } else {
    table = 4 * (i32)colorsUsed;
  }

  i64 pixels = pixelOffsetInFile - kBitmapFileHeaderSize;
  if (pixels < kBitmapInfoHeaderSize + table || pixels > size) return -1;
  u64 needed;
  if (compression == kRgb || (compression == kBitfields && (bits == 16 || bits == 32))) {
    needed = (u64)(((u32)width * bits + 31) / 32 * 4) * rows;
  } else if ((compression == kRle8 && bits == 8) || (compression == kRle4 && bits == 4)) {
    // Run-length pixels are read only as far as the image size says.
    if (imageSize == 0) return -1;
    needed = imageSize;
  } else {
    return -1;
  }
  return needed <= (u64)(size - pixels) ? pixels : -1;
}
