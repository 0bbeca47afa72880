// Whether an existing file is replaced, kept or asked about.
#pragma once
#include "common/types.h"
#include "extract/extract_host.h"

enum ExistingFileAction { KeepExisting, ReplaceExisting, AskAboutExisting };

// How a run treats existing files; the answers to the question change it.
struct TOverwriteState {
  // The package's OverwritePolicy (0 replace when newer, 1 ask, 2 replace when
  // newer else ask, 3 never, 4 and above always).
  u8 Policy;
  // OverwriteMode: 1 keeps every file the policy would ask about.
  u8 Mode;
  // The last answer: 1 = replace, 0 = keep. (windows.h takes the plain name
  // ReplaceFile for a macro, hence the suffix.)
  u8 ReplaceFileFlag;
};

// newer: the archive's copy is not older than the file on disk.
ExistingFileAction OverwriteDecision(u8 policy, u8 overwriteMode, bool newer);

// What an answer to the file-exists question does to the mode, the replace
// flag and the policy: Yes replaces unless the mode is 0, No keeps; Yes to
// all turns to policy 4, No to all to policy 3 with mode 1, only-older-files
// to policy 0, which decides by the dates from then on.
void ApplyFileExistsAnswer(FileExistsAnswer answer, TOverwriteState& state);

// After the question: the only-older-files answer leaves policy 0, which
// decides by the dates from then on.
bool ReplaceAfterQuestion(TOverwriteState& state, bool newer);

// The dates as the stub compares them: DOS date-times taken as signed numbers.
inline bool ArchiveCopyIsNewer(u32 archiveTime, u32 existingTime) {
  return (i32)archiveTime >= (i32)existingTime;
}
