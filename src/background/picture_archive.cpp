#include "background/picture_archive.h"

#include <new>

#include "archive/open_archive.h"
#include "archive/volumes.h"
#include "common/path_text.h"
#include "common/text_case.h"
#include "extract/entry_decode.h"
#include "extract/entry_names.h"
#include "platform/file_io.h"

const char* const kBackgroundEntry = "backgnd.bmp";
const char* const kWizardEntry = "dialog.bmp";

namespace {

// The one place that runs the decoder for a picture: the current entry into
// `file`. True when it decoded completely and its CRC matches.
bool DecodeEntryInto(TArchiveReader& reader, FileHandle file) {
  BeginRunDecoding(reader, reader.Header.DictExponent());
  TDecodedEntry decoded = {0, 0};
  if (reader.ErrorCode == 0) decoded = ExtractFile(reader, file, nullptr);
  EndRunDecoding();
  return reader.ErrorCode == 0 && decoded.CrcReg == reader.Header.FileCrc();
}

bool FindFirstFileHeader(TArchiveReader& reader) {
  reader.DataLeft = 0;
  SeekArchive(reader, reader.MainHeaderPos, SeekFromStart);
  while (ReadHeader(reader))
    if (reader.Header.IsFile()) return true;
  return false;
}

void ExtractEntry(TArchiveReader& reader, const Text& folder, TPictureFiles* files) {
  Text name = TextFromBuffer(reader.Header.FileName(), reader.Header.NameSize());
  // The archive is read before any question can be asked: a name that leaves
  // the temporary folder is not written anywhere.
  if (name.Empty() || !IsSafeEntryName(name)) return;
  bool isBackground = SameTextIgnoringCase(name, kBackgroundEntry);
  bool isDialog = !isBackground && SameTextIgnoringCase(name, kWizardEntry);
  Text path(folder);
  path += isBackground ? "~SETUP.BMP" : name.c_str();

  FileHandle file = FileCreateWrite(path.c_str());
  if (!file) return;
  bool complete = DecodeEntryInto(reader, file);
  FileClose(file);
  if (isBackground || isDialog) {
    // A damaged picture is not shown; its file goes at once.
    if (!complete) {
      FileDelete(path.c_str());
      return;
    }
    (isBackground ? files->BackgroundPath : files->DialogPath) = path;
  } else {
    files->Others.Add(path);
  }
}

}  // namespace

void ExtractPictures(const char* package, i32 pictureArchive, const Text& folder, TPictureFiles* files) {
  files->BackgroundPath.Clear();
  files->DialogPath.Clear();
  if (pictureArchive <= 0) return;
  // A reader of its own: nothing of the package's main archive is touched.
  TArchiveReader* reader = new (std::nothrow) TArchiveReader();
  if (!reader) return;
  SetVolumePath(*reader, package);
  reader->AcceptSfxMarker = 1;
  if (OpenArchive(*reader, false, pictureArchive)) {
    if (FindFirstFileHeader(*reader)) {
      do ExtractEntry(*reader, folder, files);
      while (ReadHeader(*reader) && reader->Header.IsFile());
    }
    CloseArchive(*reader);
  }
  delete reader;
}

void DeleteOtherPictureFiles(TPictureFiles* files) {
  for (i32 i = 0; i < files->Others.Count(); i++) FileDelete(files->Others[i].c_str());
  files->Others.Clear();
}
