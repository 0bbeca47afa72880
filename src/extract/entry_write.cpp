#include "common/message_format.h"
#include "common/path_text.h"
#include "common/resource_ids.h"
#include "extract/entry_decode.h"
#include "extract/extract_steps.h"
#include "extract/failure_tally.h"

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
bool CloseAndDate(ExtractHost& host, FileHandle output, const Text& written, u32 dosTime) {
  if (!FileClose(output)) {
    host.ShowMessage(kStrErrorClosingFile, written, IconNone);
    return false;
  }
  FileHandle again = FileOpenWriteExisting(written.c_str());
  if (again) {
    FileSetDosTime(again, dosTime);
    FileClose(again);
  }
  return true;
}

}  // namespace

void PassOverEntry(TExtractRun& run) {
  if (run.Reader.MainFlags & FlagSolid) SkipFile(run.Reader, &run.Progress);
}

void ReportFileError(TExtractRun& run, const Text& path) {
  ExtractHost& host = run.Host;
  u16 code = run.Reader.ErrorCode;
  switch (code) {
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
      host.ShowMessage(kStrError, FormatNumber("Error: %d", code), IconError);
      break;
  }
}

EntryOutcome WriteFileEntry(TExtractRun& run, const Text& path) {
  ExtractHost& host = run.Host;
  TArchiveReader& reader = run.Reader;
  const TBlockHeader& header = reader.Header;
  run.Progress.CurrentFileSize = header.OrigSize();
  Text written;
  FileHandle output = CreateOutput(host, path, written);
  if (!output) {
    host.ShowMessage(kStrErrorOpeningFile, written, IconNone);
    CountFailure(run.Result, FailCreate);
    PassOverEntry(run);
    return NextEntry;
  }
  host.SetStatus(host.LoadText(kStrInstallStatus), CapitalizeWords(path));

  TDecodedEntry decoded = ExtractFile(reader, output, &run.Progress);
  // A file whose decoding broke off is incomplete whatever its check value says.
  bool decodingFailed = reader.ErrorCode != 0;
  if (decodingFailed) {
    ReportFileError(run, path);
    CountFailure(run.Result, FailureOfError(reader.ErrorCode));
    if (reader.ErrorCode == kErrWrite) {
      reader.ErrorCode = 0;
      run.Result.Stopped = true;
    }
  }
  bool closed = CloseAndDate(host, output, written, header.FileTime());
  if (run.Result.Stopped) return LeaveRun;
  if (decodingFailed) return NextEntry;
  // A stream that ends early (or runs on) with a matching check value is still
  // not the file the header describes.
  if (decoded.BytesWritten != header.OrigSize())
    CountFailure(run.Result, FailSize);
  else if (decoded.CrcReg != header.FileCrc())
    CountFailure(run.Result, FailCrc);
  else if (!closed)
    CountFailure(run.Result, FailWrite);
  return NextEntry;
}
