// Starting programs after the installation and the run-from-temporary-folder
// mode: processes, the shell's "delete" of a folder tree, temporary names.
#pragma once
#include <windows.h>

#include "common/text.h"
#include "common/types.h"

// Starts the command line in the working folder with the show mode and waits,
// without handling window messages, until it has ended. Its exit code, or -1
// when it did not start or its end could not be waited for or read.
i32 RunAndWait(Text commandLine, const Text& folder, int showMode);

// Runs a command setting: its program resolved against the folder and started
// in its own folder (see SplitCommand and ProgramFolder). wait: as a process,
// waited for until it ends; otherwise opened by the shell, which takes
// documents and addresses too, without waiting.
void RunCommand(HWND owner, const Text& command, const Text& folder, bool wait);

// Runs the command in the folder it was unpacked to, with the owner window
// minimised meanwhile, then removes the folder and everything in it.
void RunFromTempFolder(HWND owner, const Text& folder, const Text& command);

// A name in the temporary folder ("SFX", a hexadecimal number, ".tmp") that
// nothing uses yet, free for a new folder; empty when the system has none.
Text UniqueTempName();

// Removes the folder with all its contents; whatever cannot go stays.
void DeleteFolderTree(const Text& path);

// Opens a program, document or address with the shell verb "open".
void ShellOpen(HWND owner, const Text& file, const Text& parameters, const Text& folder);
