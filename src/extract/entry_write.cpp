#include "common/message_format.h"
#include "dialogs/resource_ids.h"
#include "extract/engine_links.h"
#include "extract/extract_steps.h"
#include "extract/extraction.h"
#include "extract/failure_tally.h"
#include "extract/progress.h"

namespace {

FileHandle CreateOutput(ExtractHost& host, const Text& path, Text& tried) {
  tried = path;
  FileHandle file = FileCreateWrite(path.c_str());
  if (file) return file;
  Text substitute = host.SubstituteName(path);
  if (substitute.Empty()) return nullptr;
  tried = substitute;
  return FileCreateWrite(substitute.c_str());
}

// The date goes on the file actually written, also when it is a substitute
// that replaces the target only at the next restart.
bool CloseAndDate(ExtractHost& host, const Text& written) {
  bool closed = FileClose(OutputHandle);
  OutputHandle = nullptr;
  if (!closed) {
    host.ShowMessage(kStrErrorClosingFile, written, IconNone);
    return false;
  }
  FileHandle again = FileOpenWriteExisting(written.c_str());
  if (again) {
    FileSetDosTime(again, Header.FileTime());
    FileClose(again);
  }
  return true;
}

}  // namespace

void PassOverEntry() {
  if (MainFlags & FlagSolid) SkipFile();
}

void ReportFileError(ExtractHost& host, const Text& path) {
  switch (ErrorCode) {
    case kErrNoMemory:
      host.ShowTableText(kStrError, kStrOutOfMemory, IconError);
      break;
    case kErrRead: {
      // Names the package, so that a log of an unattended run says which one is damaged.
      Text text = host.LoadText(kStrArchiveDamaged);
      text += '\n';
      text += host.PackagePath();
      host.ShowMessage(kStrReadError, text, IconError);
      break;
    }
    case kErrWrite:
      host.ShowMessage(kStrError, FormatText(host.LoadText(kStrWriteError).c_str(), path), IconError);
      break;
    case kErrUnknownMethod:
      host.ShowTableText(kStrUnknownMethod, kStrCannotExtract, IconError);
      break;
    default:
      host.ShowMessage(kStrError, FormatNumber("Error: %d", ErrorCode), IconError);
      break;
  }
}

EntryOutcome WriteFileEntry(ExtractHost& host, const Text& path) {
  CurrentFileSize = Header.OrigSize();
  Text written;
  OutputHandle = CreateOutput(host, path, written);
  if (!OutputHandle) {
    host.ShowMessage(kStrErrorOpeningFile, written, IconNone);
    CountFailure(FailCreate);
    PassOverEntry();
    return NextEntry;
  }
  host.SetStatus(host.LoadText(kStrInstallStatus), CapitalizeWords(path));

  ExtractFile();
  // A file whose decoding broke off is incomplete whatever its check value says.
  bool decodingFailed = ErrorCode != 0;
  if (decodingFailed) {
    ReportFileError(host, path);
    CountFailure(FailureOfError(ErrorCode));
    if (ErrorCode == kErrWrite) {
      ErrorCode = 0;
      StopExtract = 1;
    }
  }
  bool closed = CloseAndDate(host, written);
  if (StopExtract) return LeaveRun;
  if (decodingFailed) return NextEntry;
  // A stream that ends early (or runs on) with a matching check value is still
  // not the file the header describes.
  if (BytesWritten != Header.OrigSize())
    CountFailure(FailSize);
  else if (Decoder.FileCrcReg != Header.FileCrc())
    CountFailure(FailCrc);
  else if (!closed)
    CountFailure(FailWrite);
  return NextEntry;
}
