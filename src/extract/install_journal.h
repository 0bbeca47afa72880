// What one installation run changed on disk, in order, so that a run that
// fails can be undone and a run that succeeds cleaned up: the folders and
// files it created, the files it replaced (kept under a backup name beside
// them until the end) and the checked new files that wait for the next
// restart because their target is in use.
#pragma once
#include "common/path_record.h"
#include "common/text.h"
#include "common/text_list.h"
#include "common/types.h"
#include "extract/entry_names.h"

class ExtractHost;

// The reserved names beside a target "name" (kNewFileSuffix, kBackupSuffix)
// are declared with the entry names.

// The name ends in one of the reserved suffixes (letter case ignored): an
// entry of such a name would be taken for a run's own file.
bool HasReservedSuffix(const Text& name);
// A run interrupted by a power cut may have left its names beside path: the
// half-written new version goes, and the backup (the file as it was before
// that run) takes its place again.
void RecoverInterruptedRun(const Text& path);

class TInstallJournal {
 public:
  void FolderCreated(const Text& folder) { Add('D', folder, Text()); }
  void FileCreated(const Text& path) { Add('F', path, Text()); }
  void FileReplaced(const Text& target, const Text& backup) { Add('R', target, backup); }
  void FileWaiting(const Text& checkedFile, const Text& target) { Add('W', checkedFile, target); }

  // Schedules each waiting file to replace its target at the next restart.
  // One that cannot be scheduled is deleted: its target keeps the old
  // version, and that file counts as not installed. Returns their number.
  // Called once the run is to keep its files, before Commit.
  i32 ScheduleWaiting(ExtractHost& host);
  // The run succeeded, or keeps what it installed: the backups are deleted
  // (in use: at the next restart). Returns the number of files the run put
  // in place or scheduled.
  i32 Commit(ExtractHost& host);
  // Undoes the run, newest change first: waiting and created files deleted
  // (a scheduled replacement whose file is gone does nothing at the restart),
  // replaced files renamed back, created folders removed when empty. Returns
  // the number of changes that could not be undone.
  i32 RollBack();

 private:
  void Add(char kind, const Text& path, const Text& other);
  Text kinds_;
  TextList paths_, others_;
};

// Forwards what ForceFolder notes to the run's record (the uninstall log) and
// notes the folders it creates in the journal.
class TJournalRecord final : public PathRecord {
 public:
  TJournalRecord(TInstallJournal& journal, PathRecord* next) : journal_(journal), next_(next) {}
  void Note(const Text& path, const char* what) override;

 private:
  TInstallJournal& journal_;
  PathRecord* next_;
};
