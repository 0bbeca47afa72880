// The background and wizard pictures from the package's picture archive.
#pragma once
#include <windows.h>

#include "common/text.h"

// Sets BackgroundBitmap and WizardBitmap; both stay 0 when the package has no
// picture archive or a picture does not load. The two picture files are
// deleted at once, whatever became of them.
// package: the path of the package whose picture archive is read.
void LoadPictures(const char* package);
// Deletes the picture archive's other files from the temporary folder; the
// background window calls it when it closes.
void DeletePictureLeftovers();

// A bitmap file with a 40-byte BITMAPINFOHEADER as a screen bitmap, or 0.
HBITMAP LoadBitmapFile(const Text& path);
