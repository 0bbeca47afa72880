#include "common/message_format.h"
#include "common/path_text.h"
#include "common/resource_ids.h"
#include "extract/entry_decode.h"
#include "extract/extract_steps.h"
#include "extract/failure_tally.h"

namespace {

// The new version is written under a reserved name beside the target, so that
// the target stays as it is until the new version has been checked. A file of
// that name is what an interrupted run left. The file must lie below the base
// folder where its name says: a folder swapped for a junction since the path
// was checked would take it elsewhere.
FileHandle CreateNewVersion(const Text& fresh, i32 baseLength) {
  FileDelete(fresh.c_str());
  return FileCreateNewBelow(fresh.c_str(), baseLength);
}

// The date goes on the new version before it takes the target's place. A
// version that replaces a file is on the disk before the rename, so that a
// power cut cannot leave an empty file where the old one was; a new file
// has nothing to lose and skips the (slow) flush.
bool FlushDateAndClose(ExtractHost& host, FileHandle output, const Text& path, u32 dosTime) {
  bool flushed = !FileExists(path.c_str()) || FileFlush(output);
  FileSetDosTime(output, dosTime);
  if (!FileClose(output)) {
    host.ShowMessage(kStrErrorClosingFile, host.ShownName(path), IconNone);
    return false;
  }
  return flushed;
}

// Why a decoded file is not the one the header describes, or FailureKinds
// when it is.
FailureKind CheckDecoded(const TBlockHeader& header, const TDecodedEntry& decoded, bool closed) {
  // A stream that ends early (or runs on) with a matching check value is still
  // not the file the header describes.
  if (decoded.BytesWritten != header.OrigSize()) return FailSize;
  if (decoded.CrcReg != header.FileCrc()) return FailCrc;
  if (!closed) return FailWrite;
  return kFailureKinds;
}

// The checked new version takes the target's place: an existing target is
// renamed to its backup name first. A target in use stays, and the new
// version waits beside it for the next restart.
bool PutInPlace(TExtractRun& run, const Text& fresh, const Text& path) {
  // A folder in the way is not the file's to replace.
  if (IsFolder(path.c_str())) return false;
  if (!FileExists(path.c_str())) {
    if (!FileRename(fresh.c_str(), path.c_str())) return false;
    run.Journal.FileCreated(path);
    return true;
  }
  Text backup = path + kBackupSuffix;
  if (!FileRename(path.c_str(), backup.c_str())) {
    if (!run.Host.CanReplaceAtRestart()) return false;
    run.Journal.FileWaiting(fresh, path);
    return true;
  }
  if (!FileRename(fresh.c_str(), path.c_str())) {
    FileRename(backup.c_str(), path.c_str());
    return false;
  }
  run.Journal.FileReplaced(path, backup);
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
      text += host.ShownName(host.PackagePath());
      host.ShowMessage(kStrReadError, text, IconError);
      break;
    }
    case kErrWrite:
      host.ShowMessage(kStrError, FormatText(host.LoadText(kStrWriteError).c_str(), host.ShownName(path)), IconError);
      break;
    case kErrUnknownMethod:
      host.ShowTableText(kStrUnknownMethod, kStrCannotExtract, IconError);
      break;
    default:
      host.ShowMessage(kStrError, FormatNumber("Error: %d", code), IconError);
      break;
  }
}

EntryOutcome WriteFileEntry(TExtractRun& run, const Text& path, i32 baseLength) {
  ExtractHost& host = run.Host;
  TArchiveReader& reader = run.Reader;
  const TBlockHeader& header = reader.Header;
  run.Progress.CurrentFileSize = header.OrigSize();
  Text fresh = path + kNewFileSuffix;
  FileHandle output = CreateNewVersion(fresh, baseLength);
  if (!output) {
    host.ShowMessage(kStrErrorOpeningFile, host.ShownName(path), IconNone);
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
  bool closed = FlushDateAndClose(host, output, path, header.FileTime());
  if (!decodingFailed) {
    FailureKind failure = CheckDecoded(header, decoded, closed);
    if (failure == kFailureKinds) {
      if (PutInPlace(run, fresh, path)) return NextEntry;
      host.ShowMessage(kStrErrorOpeningFile, host.ShownName(path), IconNone);
      failure = FailCreate;
    }
    CountFailure(run.Result, failure);
  }
  // Whatever failed, the target is as it was and the new version is gone.
  FileDelete(fresh.c_str());
  return run.Result.Stopped ? LeaveRun : NextEntry;
}
