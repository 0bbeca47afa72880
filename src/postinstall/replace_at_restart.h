// Replacing a file in use at the next restart, and restarting Windows.
#pragma once
#include "common/text.h"
#include "common/types.h"

// Set when a file in use was scheduled for replacement; the installation run
// then offers a restart.
extern u8 RestartNeeded;

// The target with its extension replaced by "." and n ("lib.dll" -> "lib.3";
// a name without extension gets one).
Text ReplacementCandidate(const Text& target, i32 n);
// The first candidate, from n = 1 on, of which no file exists.
Text FreeReplacementName(const Text& target);
// A path as one word of a batch line: always quoted (a short path may still
// hold characters the command interpreter splits at or acts on), "%" doubled.
Text BatchPath(const Text& path);
// The batch file's two lines: erase the target, move the new file in under
// the target's own (long) name, targetName, in the short folder.
Text ReplacementBatch(const Text& shortTarget, const Text& shortTemporary, const Text& targetName);

// Windows only (postinstall/win32).
// Gives the checked new version of a file in use the substitute name, schedules
// it to replace the target at the next restart and sets RestartNeeded. False
// when the new version could not be renamed or nothing could be scheduled.
// waitingFile: where the new version is afterwards.
bool ScheduleReplace(const Text& checkedFile, const Text& target, Text& waitingFile);
// Deletes the file at the next restart.
bool ScheduleRemoval(const Text& path);
// The fallback when the system refuses the delayed move: a batch file in a
// private folder (postinstall/win32/logon_batch.h), run once at the next
// logon, does the same.
void ScheduleWithBatch(const Text& target, const Text& shortTarget, const Text& shortTemporary);
bool RestartWindows(const Text& machine, bool force, bool restart);
Text ShortPathName(const Text& path);
Text WindowsFolder();
Text TempFileName(const char* prefix, bool keep);
