// Windows bitmap files as the installer loads them: a 14-byte file header,
// then a block that starts with a 40-byte BITMAPINFOHEADER. The screen bitmap
// itself is made on Windows (win32/pictures.cpp); this checks that everything
// it will read lies inside the block.
#pragma once
#include "common/types.h"

const i32 kBitmapFileHeaderSize = 14;
const i32 kBitmapInfoHeaderSize = 40;

// bfOffBits of a file header that starts with "BM"; -1 for anything else.
i64 BitmapPixelOffset(const u8* fileHeader, i32 size);

// Offset of the pixel data inside `block` (the file without its 14-byte
// header), or -1 when the block is not a bitmap the installer shows: its
// header is not the 40-byte one, its size or format is not one of the usual
// ones, or its colour table or pixels do not lie inside the block.
i64 DibPixelsInBlock(const u8* block, i64 size, i64 pixelOffsetInFile);
