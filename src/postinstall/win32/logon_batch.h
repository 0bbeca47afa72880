// Work left for the next logon: a batch file that the system runs once. It
// runs with the rights of whoever logs on next (an administrator, for a
// machine-wide entry), so nobody else may be able to change it meanwhile.
#pragma once
#include "common/text.h"

// Writes the lines as a batch file into a private folder of its own
// (platform/win32/private_folder.h) and registers it, quoted, under
// HKEY_LOCAL_MACHINE's RunOnce key as the first free "Quorvix-BatFile",
// "Quorvix-BatFile1", ... The folder and the file stay after the run. False
// when the folder, the file or the entry could not be made.
bool RunBatchAtNextLogon(const Text& lines);

// Registers the program (a path, written quoted) to run once at the next
// logon, under HKEY_LOCAL_MACHINE.
bool AddRunOnceEntry(const char* name, const Text& program, bool unique);
