// State the installer's dialogs share with the portable core: the destination
// folder and the answers the extraction reads back.
#pragma once
#include "common/text.h"
#include "common/types.h"

// An empty text: the argument of the string-table texts shown without one
// (a single object instead of an empty temporary at every call).
extern const Text kNoArgument;

// Destination folder chosen in the wizard, at most 255 characters.
extern char DestDir[256];
// DestDir becomes the folder, cut to 255 characters.
void SetDestDir(const char* folder);

// The user declined or cancelled: set by the wizard, the agreement page and the
// progress dialog, read when each of them returns.
extern u8 AbortInstall;
// Stop the extraction at once: Cancel in the password and next-volume
// questions, or a write error. Never cleared during a run.
extern u8 StopExtract;
// Existing files: 0 or 2 = ask when the policy says so, 1 = keep without asking.
extern u8 OverwriteMode;
// The file-exists answer: 1 = replace, 0 = keep. (windows.h takes the plain
// name ReplaceFile for a macro, hence the suffix.)
extern u8 ReplaceFileFlag;
// 0 = ask for a password, 1 = reuse it for this entry, 2 = reuse it for all.
extern u8 PasswordMode;
// Entries that failed in the last extraction run.
extern u32 FailedFiles;
