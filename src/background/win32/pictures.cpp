/*
 * Turns the bitmap files decoded from the picture archive into screen bitmaps. LoadPictures reads
 * both entries and converts each one through BitmapFromFileBytes, which skips the 14-byte file
 * header and locates the pixel bits. It then frees the decoded blocks, so only the GDI bitmaps
 * remain.
 */
#include "background/win32/pictures.h"

#include "background/bitmap_file.h"
#include "background/picture_archive.h"
#include "background/win32/background_window.h"
#include "startup/settings.h"

namespace {

HBITMAP BitmapFromBlock(const u8* block, i64 size, i64 pixelOffsetInFile) {
  i64 pixels = DibPixelsInBlock(block, size, pixelOffsetInFile);
  // A negative result refuses the block, so no bitmap is made from it.
  if (pixels < 0) return 0;
  HDC screen = GetDC(nullptr);
  if (!screen) return 0;
  // The block begins with the info header, which is also passed as BITMAPINFO so that any colour
  // table after it is read.
  HBITMAP bitmap = CreateDIBitmap(screen, (const BITMAPINFOHEADER*)block, CBM_INIT, block + pixels,
                                  (const BITMAPINFO*)block, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

HBITMAP BitmapFromPicture(const TPictureBlock& picture) { return BitmapFromFileBytes(picture.Bytes, picture.Size); }

}  // namespace

HBITMAP BitmapFromFileBytes(const u8* bytes, i32 size) {
  if (!bytes || size <= kBitmapFileHeaderSize) return 0;
  // The file header's pixel offset counts from the start of the file; BitmapFromBlock receives it
  // together with the block that follows the header.
  i64 pixelOffset = BitmapPixelOffset(bytes, kBitmapFileHeaderSize);
  if (pixelOffset < 0) return 0;
  return BitmapFromBlock(bytes + kBitmapFileHeaderSize, size - kBitmapFileHeaderSize, pixelOffset);
}

void LoadPictures(const char* package) {
  if (Settings.PictureArchive <= 0) return;
  TPictures pictures;
  ReadPictures(package, Settings.PictureArchive, &pictures);
  BackgroundBitmap = BitmapFromPicture(pictures.Background);
  WizardBitmap = BitmapFromPicture(pictures.Dialog);
  FreePictures(&pictures);
}
