#include "extract/install_journal.h"

#include <string.h>

#include "common/text_case.h"
#include "extract/extract_host.h"
#include "platform/file_io.h"

bool HasReservedSuffix(const Text& name) {
  Text end = name.From(name.Length() - kReservedSuffixLength);
  return name.Length() >= kReservedSuffixLength &&
         (SameTextIgnoringCase(end, kNewFileSuffix) || SameTextIgnoringCase(end, kBackupSuffix));
}

void RecoverInterruptedRun(const Text& path) {
  Text fresh = path + kNewFileSuffix;
  if (IsRegularFile(fresh.c_str())) FileDelete(fresh.c_str());
  Text backup = path + kBackupSuffix;
  if (!IsRegularFile(backup.c_str())) return;
  if (FileExists(path.c_str()) && !FileDelete(path.c_str())) return;
  FileRename(backup.c_str(), path.c_str());
}

void TInstallJournal::Add(char kind, const Text& path, const Text& other) {
  kinds_ += kind;
  paths_.Add(path);
  others_.Add(other);
}

// Kinds: D folder created, F file created, R file replaced (its backup in
// others_), W file waiting for the restart (its target in others_), S waiting
// and scheduled, X waiting but not scheduled (deleted already).
i32 TInstallJournal::ScheduleWaiting(ExtractHost& host) {
  i32 unscheduled = 0;
  for (i32 i = 0; i < kinds_.Length(); i++) {
    if (kinds_[i] != 'W') continue;
    Text waiting;
    bool scheduled = host.ReplaceAtRestart(paths_[i], others_[i], waiting);
    // From now on the journal knows the file by the name it waits under:
    // a rollback deletes it there, and the replacement finds nothing.
    if (!waiting.Empty()) paths_.Set(i, waiting);
    if (scheduled) {
      kinds_.Data()[i] = 'S';
    } else {
      FileDelete(paths_[i].c_str());
      kinds_.Data()[i] = 'X';
      unscheduled++;
    }
  }
  return unscheduled;
}

i32 TInstallJournal::Commit(ExtractHost& host) {
  i32 installed = 0;
  for (i32 i = 0; i < kinds_.Length(); i++) {
    switch (kinds_[i]) {
      case 'F':
        installed++;
        break;
      case 'R':
        installed++;
        // A program that still runs from the old file keeps it open.
        if (!FileDelete(others_[i].c_str())) host.RemoveAtRestart(others_[i]);
        break;
      case 'S':
        installed++;
        break;
    }
  }
  return installed;
}

i32 TInstallJournal::RollBack() {
  i32 left = 0;
  for (i32 i = kinds_.Length() - 1; i >= 0; i--) {
    const char* path = paths_[i].c_str();
    bool undone = true;
    switch (kinds_[i]) {
      case 'D':
        // A folder the user filled meanwhile stays, with what is in it.
        RemoveEmptyFolder(path);
        break;
      case 'F':
      case 'W':
      case 'S':
        undone = FileDelete(path);
        break;
      case 'R':
        undone = FileDelete(path) && FileRename(others_[i].c_str(), path);
        break;
    }
    if (!undone) left++;
  }
  return left;
}

void TJournalRecord::Note(const Text& path, const char* what) {
  if (next_) next_->Note(path, what);
  if (strcmp(what, "<new>") == 0) journal_.FolderCreated(path);
}
