// The archive scan at the wizard's start and the extraction run under the
// progress window, as calls that take what they need and return what
// happened: the reader of the package, the options of the run, its result.
#pragma once
#include "archive/archive_reader.h"
#include "common/path_record.h"
#include "common/text.h"
#include "common/types.h"
#include "extract/failure_tally.h"

class ExtractHost;

// What the scan learns before the wizard shows.
struct ArchiveScan {
  // Sum of the unpacked sizes of all file entries; 0 when the archive has
  // volumes (the progress then goes by file).
  u64 TotalSize;
  // n of the dictionary size 2^(10+n) the run needs: the largest exponent of
  // the compressed entries (12 for an archive with volumes).
  i32 DictExponent;
  // Some entry name contains "\" or "/" (else check box 401 is dropped).
  bool NamesHaveFolders;
  // The archive could not be opened or read to its end: ErrorCode's value.
  u16 ErrorCode;
};

// Opens the package's archive (the reader's VolumePath, searched from
// archiveStart) and walks its headers; the file is closed again.
ArchiveScan ScanArchive(TArchiveReader& reader, i32 archiveStart);

// The destination folder takes at most 255 characters.
const i32 kMaxDestination = 256;

struct ExtractOptions {
  // Where the main archive's search begins in the package.
  i32 ArchiveStart;
  // The folder the files go to (the folder map may send some elsewhere).
  Text Destination;
  // From the scan.
  u64 TotalSize;
  i32 DictExponent;
  // The package's OverwritePolicy (0 replace when newer, 1 ask, 2 replace
  // when newer else ask, 3 never, 4 and above always); the answers to the
  // file-exists question change it for the rest of the run.
  u8 OverwritePolicy;
  // Existing files: 0 or 2 = ask when the policy says so, 1 = keep without
  // asking.
  u8 OverwriteMode;
  // A password known before the run (the builder's --password-file), or
  // null; with it, PasswordMode 2 uses it for every entry.
  const char* Password;
  // 0 = ask for a password, 1 = reuse it for this entry, 2 = reuse it for all.
  u8 PasswordMode;
  // Told about every file and folder the run creates or finds (the uninstall
  // log's "Files" section), or null.
  PathRecord* Record;
  // A run that fails or is cancelled keeps the files it installed instead of
  // undoing everything (the package's on-failure setting).
  bool KeepOnFailure;
};

// The options as the wizard starts a run: ask about existing files as the
// package's policy says, ask for passwords, no record.
ExtractOptions DefaultExtractOptions();

struct ExtractResult {
  // As the reader left it: 0 when the archive was read to its end.
  u16 ErrorCode;
  // Entries that failed, in all and by kind.
  u32 FailedFiles;
  u32 FailuresOf[kFailureKinds];
  // The run stopped at once: Cancel in a password or next-volume question,
  // or a write error.
  bool Stopped;
  // The next-volume question was cancelled: the wizard ends after the run.
  bool VolumeCancelled;
  // The user pressed Cancel in the progress window.
  bool Cancelled;
  // Some entry name carries folders.
  bool NamesHaveFolders;
  // The run failed or was cancelled and everything it changed was undone;
  // UndoFailures changes could not be (the final message names the count).
  bool RolledBack;
  i32 UndoFailures;
  // Files the run put in place or scheduled for the next restart and keeps.
  i32 KeptFiles;
};

// Installs every file entry of the archive of the package at the reader's
// VolumePath (set it before each call: a run over volumes leaves the last
// volume's there); the password and key are forgotten when it returns.
ExtractResult ExtractArchive(ExtractHost& host, TArchiveReader& reader, const ExtractOptions& options);
