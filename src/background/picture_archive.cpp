#include "background/picture_archive.h"

#include "archive/archive_file.h"
#include "archive/error_code.h"
#include "archive/header_walk.h"
#include "archive/open_archive.h"
#include "common/path_text.h"
#include "common/text_case.h"
#include "extract/entry_names.h"
#include "extract/extraction.h"
#include "platform/file_io.h"
#include "startup/settings.h"

const char* const kBackgroundEntry = "backgnd.bmp";
const char* const kWizardEntry = "dialog.bmp";

namespace {

// The one place that runs the decoder for a picture: the current entry into
// `file`. True when it decoded completely and its CRC matches.
bool DecodeEntryInto(FileHandle file) {
  i32 exponent = Header.MethodParams() & kDictExponentMask;
  if ((Header.Method() == 1 || Header.Method() == 2) && exponent > DictExponent) DictExponent = exponent;
  OutputHandle = file;
  BeginRunDecoding();
  if (ErrorCode == 0) ExtractFile();
  EndRunDecoding();
  OutputHandle = nullptr;
  return ErrorCode == 0 && Decoder.FileCrcReg == Header.FileCrc();
}

bool FindFirstFileHeader() {
  DataLeft = 0;
  SeekArchive(MainHeaderPos, SeekFromStart);
  while (ReadHeader())
    if (Header.IsFile()) return true;
  return false;
}

void ExtractEntry(const Text& folder, TPictureFiles* files) {
  Text name = TextFromBuffer(Header.FileName(), Header.NameSize());
  // The archive is read before any question can be asked: a name that leaves
  // the temporary folder is not written anywhere.
  if (name.Empty() || !IsSafeEntryName(name)) return;
  bool isBackground = SameTextIgnoringCase(name, kBackgroundEntry);
  bool isDialog = !isBackground && SameTextIgnoringCase(name, kWizardEntry);
  Text path(folder);
  path += isBackground ? "~SETUP.BMP" : name.c_str();

  FileHandle file = FileCreateWrite(path.c_str());
  if (!file) return;
  bool complete = DecodeEntryInto(file);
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

void ExtractPictures(const Text& folder, TPictureFiles* files) {
  files->BackgroundPath.Clear();
  files->DialogPath.Clear();
  if (Settings.PictureArchive <= 0) return;
  u16 errorBefore = ErrorCode;
  i32 mainHeaderBefore = MainHeaderPos;
  AcceptSfxMarker = 1;
  ErrorCode = 0;
  if (OpenArchive(false, Settings.PictureArchive)) {
    if (FindFirstFileHeader()) {
      do ExtractEntry(folder, files);
      while (ReadHeader() && Header.IsFile());
    }
    FileClose(ArchiveHandle);
    ArchiveHandle = nullptr;
    DictExponent = 0;
    MainHeaderPos = mainHeaderBefore;
  }
  AcceptSfxMarker = 0;
  // The picture archive's troubles must not end the main archive's walk.
  ErrorCode = errorBefore;
}

void DeleteOtherPictureFiles(TPictureFiles* files) {
  for (i32 i = 0; i < files->Others.Count(); i++) FileDelete(files->Others[i].c_str());
  files->Others.Clear();
}
