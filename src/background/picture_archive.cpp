#include "background/picture_archive.h"

#include <new>
#include <stdlib.h>
#include <string.h>

#include "archive/cipher.h"
#include "archive/open_archive.h"
#include "archive/volumes.h"
#include "common/path_text.h"
#include "common/text_case.h"
#include "decode/decoder.h"
#include "extract/archive_source.h"

const char* const kBackgroundEntry = "backgnd.bmp";
const char* const kWizardEntry = "dialog.bmp";

namespace {

// Far above any picture a screen shows; a size beyond it is not a picture.
const u64 kLargestPicture = 64u << 20;

// The one place that runs the decoder for a picture: the current entry into
// block (its unpacked size long), or past it when block is null. True when it
// decoded completely and its CRC matches.
bool DecodeEntry(TArchiveReader& reader, TDecoder& decoder, u8* block) {
  static u8 chunk[kChunkSize];
  BeginDecoding(decoder, reader.Header.DictExponent());
  reader.ErrorCode = decoder.Error;
  u64 size = reader.Header.OrigSize();
  u64 done = 0;
  if (reader.ErrorCode == 0) {
    ArchiveSource source(reader);
    ResetCipher(reader);
    StartFile(decoder, reader.Header.Method(), size, &source);
    for (;;) {
      const u8* bytes;
      i32 n = DecodeChunk(decoder, chunk, kChunkSize, &bytes);
      if (decoder.Error != 0 && reader.ErrorCode == 0) reader.ErrorCode = decoder.Error;
      if (n == 0 || reader.ErrorCode != 0 || done + (u64)n > size) break;
      if (block) memcpy(block + done, bytes, (size_t)n);
      done += (u64)n;
    }
  }
  bool complete = reader.ErrorCode == 0 && done == size && decoder.FileCrcReg == reader.Header.FileCrc();
  EndDecoding(decoder);
  return complete;
}

bool FindFirstFileHeader(TArchiveReader& reader) {
  reader.DataLeft = 0;
  SeekArchive(reader, reader.MainHeaderPos, SeekFromStart);
  while (ReadHeader(reader))
    if (reader.Header.IsFile()) return true;
  return false;
}

void ReadEntry(TArchiveReader& reader, TDecoder& decoder, TPictures* pictures) {
  Text name = TextFromBuffer(reader.Header.FileName(), reader.Header.NameSize());
  TPictureBlock* target = nullptr;
  if (SameTextIgnoringCase(name, kBackgroundEntry)) target = &pictures->Background;
  if (SameTextIgnoringCase(name, kWizardEntry)) target = &pictures->Dialog;
  u64 size = reader.Header.OrigSize();
  if (!target || target->Bytes || size == 0 || size > kLargestPicture) {
    DecodeEntry(reader, decoder, nullptr);
    return;
  }
  u8* block = (u8*)malloc((size_t)size);
  if (block && DecodeEntry(reader, decoder, block)) {
    target->Bytes = block;
    target->Size = (i32)size;
    return;
  }
  // A damaged picture is not shown.
  free(block);
}

}  // namespace

void ReadPictures(const char* package, i32 pictureArchive, TPictures* pictures) {
  memset(pictures, 0, sizeof *pictures);
  if (pictureArchive <= 0) return;
  // A reader and a decoder of their own: nothing of the package's main
  // archive is touched.
  TArchiveReader* reader = new (std::nothrow) TArchiveReader();
  TDecoder* decoder = new (std::nothrow) TDecoder();
  if (reader && decoder) {
    SetVolumePath(*reader, package);
    reader->AcceptSfxMarker = 1;
    if (OpenArchive(*reader, false, pictureArchive)) {
      if (FindFirstFileHeader(*reader)) {
        do ReadEntry(*reader, *decoder, pictures);
        while (ReadHeader(*reader) && reader->Header.IsFile());
      }
      CloseArchive(*reader);
    }
  }
  delete decoder;
  delete reader;
}

void FreePictures(TPictures* pictures) {
  free(pictures->Background.Bytes);
  free(pictures->Dialog.Bytes);
  memset(pictures, 0, sizeof *pictures);
}
