// The background and wizard pictures from the package's picture archive.
#pragma once
#include <windows.h>

#include "common/types.h"

// Sets BackgroundBitmap and WizardBitmap; both stay 0 when the package has no
// picture archive or a picture does not load. The pictures are decoded in
// memory: no file is written.
// package: the path of the package whose picture archive is read.
void LoadPictures(const char* package);

// A whole bitmap file in memory (a 14-byte file header, then a block with a
// 40-byte BITMAPINFOHEADER) as a screen bitmap, or 0.
HBITMAP BitmapFromFileBytes(const u8* bytes, i32 size);
