#include <string.h>

#include "archive/open_archive.h"
#include "archive/volumes.h"
#include "common/message_format.h"
#include "common/path_text.h"
#include "common/resource_ids.h"
#include "extract/entry_decode.h"
#include "extract/entry_names.h"
#include "extract/extract_steps.h"
#include "extract/failure_tally.h"
#include "extract/volume_questions.h"
#include "platform/file_helpers.h"

namespace {

// One [Files] line of the uninstall log: the absolute path and what it was.
void LogFile(TExtractRun& run, const Text& path, const char* value) {
  if (run.Options.Record) run.Options.Record->Note(FullPathName(path.c_str()), value);
}

u8 PasswordModeFor(UsePasswordAnswer answer) {
  switch (answer) {
    case UsePasswordOnce:
      return 1;
    case UsePasswordForAll:
      return 2;
    default:
      return 0;
  }
}

// The typed password replaces the known one. Cancel stops the run and ends
// the progress window with 2; the entry is not written, since without a
// password it could only replace a file of that name with nothing.
bool AskForPassword(TExtractRun& run, const Text& name) {
  char typed[kMaxPasswordLength + 1];
  memset(typed, 0, sizeof typed);
  bool entered = run.Host.AskPassword(name, typed);
  if (entered) {
    typed[kMaxPasswordLength] = 0;
    SetPassword(run.Reader.Cipher, typed);
    run.PasswordMode = 0;
  } else {
    run.Result.Stopped = true;
    run.Host.EndProgress(2);
  }
  WipeSecret(typed, sizeof typed);
  return entered;
}

// The password step of every file entry, encrypted or not, as long as a
// password is known and the user has not chosen to keep it for all entries.
// False when the run must stop at once.
bool SettlePassword(TExtractRun& run, const Text& name) {
  TCipher& cipher = run.Reader.Cipher;
  if (run.PasswordMode < 2 && cipher.Password[0] != 0) {
    run.PasswordMode = PasswordModeFor(run.Host.AskUsePassword(CapitalizeWords(name)));
    if (run.Result.Stopped) return false;
  }
  if (run.Reader.Header.Has(FlagEncrypted)) {
    if (run.PasswordMode == 0 && !AskForPassword(run, CapitalizeWords(name))) return false;
    InitCipher(cipher);
  }
  return true;
}

// An entry that is not written anywhere: the message names it, the run goes on.
void Refuse(TExtractRun& run, const char* format, const Text& what, FailureKind kind) {
  run.Host.ShowMessage(kStrError, FormatText(format, run.Host.ShownName(what)), IconError);
  CountFailure(run.Result, kind);
  PassOverEntry(run);
}

EntryOutcome ProcessEntry(TExtractRun& run) {
  ExtractHost& host = run.Host;
  const TBlockHeader& header = run.Reader.Header;
  if (!header.IsFile()) return NextEntry;
  Text name = TextFromBuffer(header.FileName(), header.NameSize());
  if (name.Empty()) {
    host.ShowTableText(kStrError, kStrErrorRetrievingName, IconNone);
    return LeaveRun;
  }
  if (HasFolderSeparator(name)) run.Result.NamesHaveFolders = true;
  if (!host.KeepFolders()) name.Erase(0, FolderPartLength(name));

  if (!SettlePassword(run, name)) return LeaveRun;
  name.Erase(0, DrivePartLength(name));
  run.Processed = true;
  // A name that would lead outside its folder is not written anywhere.
  if (!IsSafeEntryName(name) || HasReservedSuffix(name)) {
    Refuse(run, "Unsafe file name refused: %s", name, FailUnsafeName);
    return NextEntry;
  }

  Text path = AddBackslash(host.DestinationFolder(name, run.Options.Destination));
  i32 baseLength = path.Length();
  path += host.NameOnDisk(name);
  SlashesToBackslashes(path);
  // The system's file functions take at most kMaxPath - 1 characters, and
  // the run's own names beside the file must fit too.
  if (path.Length() + kReservedSuffixLength >= kMaxPath) {
    Refuse(run, "File name too long: %s", path, FailNameTooLong);
    return NextEntry;
  }
  bool isFolder = (header.FileAttr() & kFolderAttribute) != 0;
  if (PassesThroughLink(path, baseLength, isFolder)) {
    Refuse(run, "Path through a link refused: %s", path, FailLink);
    return NextEntry;
  }
  if (!isFolder && !run.Names.Add(path)) {
    Refuse(run, "Same name as an earlier file refused: %s", path, FailDuplicate);
    return NextEntry;
  }
  if (!isFolder) RecoverInterruptedRun(path);
  LogFile(run, path, IsRegularFile(path.c_str()) ? "<exists>" : "<new>");

  if (!isFolder && IsRegularFile(path.c_str()) && !DecideAboutExistingFile(run, path)) {
    PassOverEntry(run);
    return NextEntry;
  }

  Text folder = isFolder ? path : UpToLastBackslash(path);
  TJournalRecord record(run.Journal, run.Options.Record);
  ForceFolder(folder, &record);
  // A file of the folder entry's name is in the way just as much as a missing
  // folder. The message is the run's one outcome: counted as failed, no
  // success line after it.
  if (!PathExists(folder.c_str()) || (isFolder && !IsFolder(folder.c_str()))) {
    host.ShowMessage(kStrErrorChangingDir, host.ShownName(folder), IconNone);
    CountFailure(run.Result, FailFolder);
    return LeaveRun;
  }

  if (IsRegularFile(path.c_str())) LogFile(run, path, "<overwrite>");
  if (isFolder) {
    PassOverEntry(run);
    return NextEntry;
  }
  return WriteFileEntry(run, path, baseLength);
}

// What became of the files after a failed run, in the final message.
Text OutcomeLine(const ExtractResult& result) {
  if (!result.RolledBack) return FormatNumber("Kept %d installed file( s ).", result.KeptFiles);
  if (result.UndoFailures == 0) return "Rolled back: every file is as it was before.";
  return FormatNumber("Rolled back, but %d change( s ) could not be undone.", result.UndoFailures);
}

void FinalReport(TExtractRun& run) {
  ExtractHost& host = run.Host;
  const ExtractResult& result = run.Result;
  u16 code = run.Reader.ErrorCode;
  bool damaged = code == kErrNoMemory || code == kErrRead || code == kErrUnknownMethod;
  if (damaged) ReportFileError(run, Text());
  if (!run.Processed) return;
  if (result.FailedFiles == 0 && !damaged && !result.RolledBack) {
    host.SetOwnerStatus(host.LoadText(kStrCrcPassed));
    return;
  }
  // One outcome: what failed, and what the run left on the disk.
  Text summary;
  if (result.FailedFiles > 0) {
    summary = FailureSummary(host, result.FailedFiles, result.FailuresOf);
    summary += '\n';
  }
  summary += OutcomeLine(result);
  if (result.FailedFiles > 0) host.ShowMessage(kStrError, summary, IconExclamation);
  host.SetOwnerStatus(summary);
}

// A run fails when a file was not installed, the archive was not read to its
// end, the run left early or the user cancelled. A failed run is undone unless
// the package keeps what it installed; a run that keeps its files loses its
// backups.
void SettleChanges(TExtractRun& run, bool reachedEnd) {
  ExtractResult& result = run.Result;
  bool failed = !reachedEnd || result.FailedFiles > 0 || run.Reader.ErrorCode != 0 || result.Cancelled ||
                result.VolumeCancelled;
  if (!failed || run.Options.KeepOnFailure) {
    // A file in use whose replacement cannot be scheduled is not installed.
    i32 unscheduled = run.Journal.ScheduleWaiting(run.Host);
    for (i32 i = 0; i < unscheduled; i++) CountFailure(result, FailRestart);
    failed = failed || unscheduled > 0;
  }
  if (failed && !run.Options.KeepOnFailure) {
    result.UndoFailures = run.Journal.RollBack();
    result.RolledBack = true;
  } else {
    result.KeptFiles = run.Journal.Commit(run.Host);
  }
}

// Steps 4 to 13 over an open archive; false when the run left at once.
bool RunEntries(TExtractRun& run) {
  BeginRunDecoding(run.Reader, run.Options.DictExponent);
  while (ReadHeader(run.Reader)) {
    if (run.Host.CancelRequested()) break;
    EntryOutcome outcome = ProcessEntry(run);
    if (outcome == EndLoop) break;
    if (outcome == LeaveRun || run.Result.Stopped) return false;
  }
  return true;
}

}  // namespace

ExtractOptions DefaultExtractOptions() {
  ExtractOptions options;
  options.ArchiveStart = 0;
  options.TotalSize = 0;
  options.DictExponent = 0;
  options.OverwritePolicy = 0;
  options.OverwriteMode = 2;
  options.Password = nullptr;
  options.PasswordMode = 0;
  options.Record = nullptr;
  options.KeepOnFailure = false;
  return options;
}

ExtractResult ExtractArchive(ExtractHost& host, TArchiveReader& reader, const ExtractOptions& options) {
  TExtractRun run = {host, reader, options, {}, {options.OverwritePolicy, options.OverwriteMode, 0}, options.PasswordMode,
                     false, {&host, options.TotalSize, 0, true, -1}};
  HostVolumeQuestions volumeQuestions(host, run.Result);
  reader.VolumeAsker = &volumeQuestions;
  reader.DataLeft = 0;
  reader.ErrorCode = 0;
  if (options.Password) SetPassword(reader.Cipher, options.Password);
  host.SetProgress(0);

  if (!OpenArchive(reader, true, options.ArchiveStart)) {
    host.ShowTableText(kStrError, kStrNoArchiveData, IconNone);
    FinalReport(run);
  } else {
    run.Progress.SingleVolume = reader.SingleVolume != 0;
    // The destination itself is no entry of the uninstall log (the
    // uninstaller removes it last, once empty); the journal needs it.
    TJournalRecord record(run.Journal, nullptr);
    ForceFolder(options.Destination, &record);
    bool reachedEnd = RunEntries(run);
    // The archive is closed and the dictionary released on every way out,
    // also where the run leaves without its final report.
    CloseArchive(reader);
    EndRunDecoding();
    // Cancel pressed while the last entry was written still counts.
    run.Result.Cancelled = host.CancelRequested();
    SettleChanges(run, reachedEnd);
    if (reachedEnd) FinalReport(run);
  }

  // The password and the key are forgotten when the run ends, however it ends.
  WipeCipher(reader.Cipher);
  reader.VolumeAsker = nullptr;
  host.SetProgress(0);
  if (!run.Result.NamesHaveFolders) host.DropKeepFolders();
  run.Result.ErrorCode = reader.ErrorCode;
  run.Result.Cancelled = host.CancelRequested();
  return run.Result;
}
