// Whether an existing file is replaced, kept or asked about.
#pragma once
#include "common/types.h"

enum ExistingFileAction { KeepExisting, ReplaceExisting, AskAboutExisting };

// policy: the package's OverwritePolicy (0 replace when newer, 1 ask,
// 2 replace when newer else ask, 3 never, 4 and above always);
// overwriteMode 1 keeps every file the policy would ask about;
// newer: the archive's copy is not older than the file on disk.
ExistingFileAction OverwriteDecision(u8 policy, u8 overwriteMode, bool newer);

// After the question: the only-older-files answer leaves policy 0, which
// decides by the dates from then on.
bool ReplaceAfterQuestion(u8 policy, bool newer);

// The dates as the stub compares them: DOS date-times taken as signed numbers.
inline bool ArchiveCopyIsNewer(u32 archiveTime, u32 existingTime) {
  return (i32)archiveTime >= (i32)existingTime;
}
