// The state of one extraction run and its steps, shared by its source files.
// ExtractArchive makes one run on its stack; nothing of it outlives the call.
#pragma once
#include "common/text.h"
#include "extract/extract_host.h"
#include "extract/extraction.h"
#include "extract/install_journal.h"
#include "extract/name_set.h"
#include "extract/overwrite_policy.h"
#include "extract/progress.h"
#include "platform/file_io.h"

struct TExtractRun {
  ExtractHost& Host;
  TArchiveReader& Reader;
  const ExtractOptions& Options;
  ExtractResult Result;
  // The policy and mode for existing files as the answers change them.
  TOverwriteState Overwrite;
  // 0 = ask for a password, 1 = reuse it for this entry, 2 = reuse it for all.
  u8 PasswordMode;
  // Some file entry got as far as its password step: the run has a summary.
  bool Processed;
  TProgress Progress;
  // What the run changed, to undo it or to clean up after it.
  TInstallJournal Journal;
  // The paths of the file entries so far: a repeat is refused.
  TNameSet Names;
};

// How an entry ends: go on with the next header, leave the run at once (no
// final report), or end the loop and give the final report.
enum EntryOutcome { NextEntry, LeaveRun, EndLoop };

// Writes the current file entry to path (steps: create, decode, check, date).
// baseLength: the characters of path that name the entry's base folder (the
// destination, or its folder-map folder), which may itself be a link.
EntryOutcome WriteFileEntry(TExtractRun& run, const Text& path, i32 baseLength);
// The decision for a file that exists at path: true = replace it.
bool DecideAboutExistingFile(TExtractRun& run, const Text& path);
// Reports ErrorCode after a file with the per-file message table.
void ReportFileError(TExtractRun& run, const Text& path);
// Skips the current entry in a solid archive, where the next entries need it.
void PassOverEntry(TExtractRun& run);
// Counts one failed file in FailedFiles and under its kind.
void CountFailure(ExtractResult& result, FailureKind kind);
