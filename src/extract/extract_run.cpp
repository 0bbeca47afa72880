#include "common/message_format.h"
#include "common/path_text.h"
#include "dialogs/resource_ids.h"
#include "extract/engine_links.h"
#include "extract/entry_names.h"
#include "extract/extract_steps.h"
#include "extract/extraction.h"
#include "extract/failure_tally.h"
#include "extract/progress.h"
#include "extract/volume_questions.h"

namespace {

// Some file entry got as far as its password step: the run has a summary.
bool Processed;

// One [Files] line of the uninstall log: the absolute path and what it was.
void LogFile(const Text& path, const char* value) {
  if (!UninstallLogEnabled || !UninstallLog) return;
  UninstallLog->WriteString("Files", FullPathName(path.c_str()), value);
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
bool AskForPassword(ExtractHost& host, const Text& name) {
  char typed[kMaxPasswordLength + 1];
  memset(typed, 0, sizeof typed);
  bool entered = host.AskPassword(name, typed);
  if (entered) {
    typed[kMaxPasswordLength] = 0;
    SetPassword(typed);
    PasswordMode = 0;
  } else {
    StopExtract = 1;
    host.EndProgress(2);
  }
  WipeSecret(typed, sizeof typed);
  return entered;
}

// The password step of every file entry, encrypted or not, as long as a
// password is known and the user has not chosen to keep it for all entries.
// False when the run must stop at once.
bool SettlePassword(ExtractHost& host, const Text& name) {
  if (PasswordMode < 2 && Password[0] != 0) {
    PasswordMode = PasswordModeFor(host.AskUsePassword(CapitalizeWords(name)));
    if (StopExtract) return false;
  }
  if (Header.Has(FlagEncrypted)) {
    if (PasswordMode == 0 && !AskForPassword(host, CapitalizeWords(name))) return false;
    InitCipher();
  }
  return true;
}

// A name that would lead outside its folder is not written anywhere.
void RefuseName(ExtractHost& host, const Text& name) {
  host.ShowMessage(kStrError, FormatText("Unsafe file name refused: %s", name), IconError);
  CountFailure(FailUnsafeName);
  PassOverEntry();
}

// The system's file functions take at most kMaxPath - 1 characters.
void RefuseLongPath(ExtractHost& host, const Text& path) {
  host.ShowMessage(kStrError, FormatText("File name too long: %s", path), IconError);
  CountFailure(FailNameTooLong);
  PassOverEntry();
}

EntryOutcome ProcessEntry(ExtractHost& host) {
  if (!Header.IsFile()) return NextEntry;
  Text name = TextFromBuffer(Header.FileName(), Header.NameSize());
  if (name.Empty()) {
    host.ShowTableText(kStrError, kStrErrorRetrievingName, IconNone);
    return LeaveRun;
  }
  if (HasFolderSeparator(name)) NamesHaveFolders = 1;
  if (!host.KeepFolders()) name.Erase(0, FolderPartLength(name));

  if (!SettlePassword(host, name)) return LeaveRun;
  name.Erase(0, DrivePartLength(name));
  Processed = true;
  if (!IsSafeEntryName(name)) {
    RefuseName(host, name);
    return NextEntry;
  }

  Text path = AddBackslash(host.DestinationFolder(name));
  path += host.NameOnDisk(name);
  SlashesToBackslashes(path);
  if (path.Length() >= kMaxPath) {
    RefuseLongPath(host, path);
    return NextEntry;
  }
  bool isFolder = (Header.FileAttr() & kFolderAttribute) != 0;
  LogFile(path, IsRegularFile(path.c_str()) ? "<exists>" : "<new>");

  if (!isFolder && IsRegularFile(path.c_str()) && !DecideAboutExistingFile(host, path)) {
    PassOverEntry();
    return NextEntry;
  }

  Text folder = isFolder ? path : UpToLastBackslash(path);
  ForceFolder(folder, UninstallLogEnabled ? UninstallLog : nullptr);
  // A file of the folder entry's name is in the way just as much as a missing
  // folder. The message is the run's one outcome: counted as failed, no
  // success line after it.
  if (!PathExists(folder.c_str()) || (isFolder && !IsFolder(folder.c_str()))) {
    host.ShowMessage(kStrErrorChangingDir, folder, IconNone);
    CountFailure(FailFolder);
    return LeaveRun;
  }

  if (IsRegularFile(path.c_str())) LogFile(path, "<overwrite>");
  if (isFolder) {
    PassOverEntry();
    return NextEntry;
  }
  return WriteFileEntry(host, path);
}

void FinalReport(ExtractHost& host) {
  if (ErrorCode == kErrNoMemory || ErrorCode == kErrRead || ErrorCode == kErrUnknownMethod)
    ReportFileError(host, Text());
  if (!Processed) return;
  if (FailedFiles == 0) {
    host.SetOwnerStatus(host.LoadText(kStrCrcPassed));
  } else {
    Text summary = FailureSummary(host);
    host.ShowMessage(kStrError, summary, IconExclamation);
    host.SetOwnerStatus(summary);
  }
}

// The archive is closed and the dictionary released on every way out, also
// where the run leaves without its final report.
void CloseRun() {
  CloseArchive();
  EndRunDecoding();
}

// The password and the key are forgotten when the run ends, however it ends.
void CleanUp(ExtractHost& host) {
  WipeCipher();
  VolumeAsker = nullptr;
  host.SetProgress(0);
  if (!NamesHaveFolders) host.DropKeepFolders();
  ProgressHost = nullptr;
}

// Steps 4 to 13 over an open archive; false when the run left at once.
bool RunEntries(ExtractHost& host) {
  if (StopExtract) return false;
  NamesHaveFolders = 0;
  BeginRunDecoding();
  while (ReadHeader() && !AbortInstall) {
    EntryOutcome outcome = ProcessEntry(host);
    if (outcome == EndLoop) break;
    if (outcome == LeaveRun || StopExtract) return false;
  }
  return true;
}

}  // namespace

void ExtractArchive(ExtractHost& host) {
  HostVolumeQuestions volumeQuestions(host);
  VolumeAsker = &volumeQuestions;
  ProgressHost = &host;
  host.SetProgress(0);
  FailedFiles = 0;
  ClearFailures();
  DataLeft = 0;
  ErrorCode = 0;
  Processed = false;

  SetVolumePath(host.PackagePath());
  if (!OpenArchive(true, ArchiveStart)) {
    host.ShowTableText(kStrError, kStrNoArchiveData, IconNone);
    FinalReport(host);
    CleanUp(host);
    return;
  }
  bool reachedEnd = RunEntries(host);
  CloseRun();
  if (reachedEnd) FinalReport(host);
  CleanUp(host);
}
