#include "dialogs/resource_ids.h"
#include "extract/engine_links.h"
#include "extract/entry_names.h"
#include "extract/extract_steps.h"
#include "extract/extraction.h"
#include "extract/message_format.h"
#include "extract/progress.h"

namespace {

// Some file entry got as far as its password step: the run has a summary.
bool Processed;

bool HasFolderSeparator(const Text& name) { return name.Contains('\\') || name.Contains('/'); }

void SlashesToBackslashesIn(Text& text) {
  for (i32 i = 0; i < text.Length(); i++)
    if (text[i] == '/') text.Data()[i] = '\\';
}

Text FolderPart(const Text& path) { return path.Left(path.FindLast('\\') + 1); }

// One [Files] line of the uninstall log: the absolute path and what it was.
void LogFile(const Text& path, const char* value) {
  if (!UninstallLogEnabled || !UninstallLog) return;
  UninstallLog->WriteString("Files", FullPathName(StripTrailingNuls(path).c_str()), value);
}

// False when the run must stop at once (the keep-password question was cancelled).
bool SettlePassword(ExtractHost& host, const Text& name) {
  if (PasswordMode < 2 && Password[0] != 0) {
    CurrentFileName = CapitalizeWords(name);
    host.AskUsePassword();
    if (StopExtract) return false;
  }
  if (Header.Has(FlagEncrypted)) {
    CurrentFileName = CapitalizeWords(name);
    if (PasswordMode == 0) {
      if (host.AskPassword() == 1)
        PasswordMode = 0;
      else
        host.EndProgress(2);  // the entry is still processed; StopExtract ends the run after it
    }
    InitCipher();
  }
  return true;
}

// A name that would lead outside its folder is not written anywhere.
void RefuseName(ExtractHost& host, const Text& name) {
  host.ShowMessage(kStrError, FormatText("Unsafe file name refused: %s", name), IconError);
  FailedFiles += 1;
  PassOverEntry();
}

EntryOutcome ProcessEntry(ExtractHost& host) {
  if (!Header.IsFile()) return NextEntry;
  Text name = TextFromBuffer(Header.FileName(), Header.NameSize());
  if (name.Empty()) {
    host.ShowMessage(kStrError, host.LoadText(kStrErrorRetrievingName), IconNone);
    return LeaveRun;
  }
  if (HasFolderSeparator(name)) NamesHaveFolders = 1;
  if (!host.KeepFolders()) name = NameWithoutFolders(name);

  if (!SettlePassword(host, name)) return LeaveRun;
  name = NameWithoutDrive(name);
  Processed = true;
  if (!IsSafeEntryName(name)) {
    RefuseName(host, name);
    return NextEntry;
  }

  Text path = AddBackslash(host.DestinationFolder(name)) + name;
  SlashesToBackslashesIn(path);
  bool isFolder = (Header.FileAttr() & kFolderAttribute) != 0;
  LogFile(path, IsRegularFile(path.c_str()) ? "<exists>" : "<new>");

  if (!isFolder && IsRegularFile(path.c_str()) && !DecideAboutExistingFile(host, path)) {
    PassOverEntry();
    return NextEntry;
  }

  Text folder = isFolder ? path : FolderPart(path);
  ForceFolder(folder);
  if (!PathExists(folder.c_str())) {
    host.ShowMessage(kStrErrorChangingDir, folder, IconNone);
    return EndLoop;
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
    host.ShowMessage(kStrError, host.LoadText(kStrCrcFailed), IconExclamation);
    host.SetOwnerStatus(host.LoadText(kStrCrcFailed));
  }
}

// The archive is closed and the dictionary released on every way out, also
// where the run leaves without its final report.
void CloseRun() {
  CloseArchive();
  EndRunDecoding();
}

void CleanUp(ExtractHost& host) {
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
  ProgressHost = &host;
  host.SetProgress(0);
  FailedFiles = 0;
  DataLeft = 0;
  ErrorCode = 0;
  Processed = false;

  SetVolumePath(host.PackagePath());
  if (!OpenArchive(true, ArchiveStart)) {
    host.ShowMessage(kStrError, host.LoadText(kStrNoArchiveData), IconNone);
    FinalReport(host);
    CleanUp(host);
    return;
  }
  bool reachedEnd = RunEntries(host);
  CloseRun();
  if (reachedEnd) FinalReport(host);
  CleanUp(host);
}
