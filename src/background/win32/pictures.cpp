#include "background/win32/pictures.h"

#include <stdlib.h>

#include "background/bitmap_file.h"
#include "background/picture_archive.h"
#include "background/win32/background_window.h"
#include "common/path_text.h"
#include "platform/file_io.h"
#include "platform/system_lookups.h"
#include "startup/settings.h"

namespace {

TPictureFiles PictureFiles;

Text TemporaryFolder() { return AddBackslash(SystemLookups.TempFolder()); }

HBITMAP BitmapFromBlock(const u8* block, i64 size, i64 pixelOffsetInFile) {
  i64 pixels = DibPixelsInBlock(block, size, pixelOffsetInFile);
  if (pixels < 0) return 0;
  HDC screen = GetDC(nullptr);
  if (!screen) return 0;
  HBITMAP bitmap = CreateDIBitmap(screen, (const BITMAPINFOHEADER*)block, CBM_INIT, block + pixels,
                                  (const BITMAPINFO*)block, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

HBITMAP LoadAndDelete(const Text& path) {
  if (path.Empty()) return 0;
  HBITMAP bitmap = LoadBitmapFile(path);
  FileDelete(path.c_str());
  return bitmap;
}

}  // namespace

HBITMAP LoadBitmapFile(const Text& path) {
  if (path.Empty() || !FileExists(path.c_str())) return 0;
  FileHandle file = FileOpenRead(path.c_str());
  if (!file) return 0;
  HBITMAP bitmap = 0;
  u8 header[kBitmapFileHeaderSize];
  i64 pixelOffset = -1;
  if (FileRead(file, header, sizeof header) == (i32)sizeof header)
    pixelOffset = BitmapPixelOffset(header, (i32)sizeof header);
  i64 size = FileSize(file) - kBitmapFileHeaderSize;
  if (pixelOffset >= 0 && size > 0 && size < 0x7FFFFFFF) {
    u8* block = (u8*)malloc((size_t)size);
    if (block) {
      i32 got = FileRead(file, block, (i32)size);
      if (got > 0) bitmap = BitmapFromBlock(block, got, pixelOffset);
      free(block);
    }
  }
  FileClose(file);
  return bitmap;
}

void LoadPictures(const char* package) {
  if (Settings.PictureArchive <= 0) return;
  Text folder = TemporaryFolder();
  if (folder.Empty()) return;
  ExtractPictures(package, Settings.PictureArchive, folder, &PictureFiles);
  BackgroundBitmap = LoadAndDelete(PictureFiles.BackgroundPath);
  WizardBitmap = LoadAndDelete(PictureFiles.DialogPath);
}

void DeletePictureLeftovers() { DeleteOtherPictureFiles(&PictureFiles); }
