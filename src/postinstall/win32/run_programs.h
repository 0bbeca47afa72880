// Starting programs after the installation and the run-from-temporary-folder
// mode: processes, the shell's "open", the temporary-run folder's end.
#pragma once
#include <windows.h>

#include "common/text.h"
#include "common/types.h"
#include "platform/win32/private_folder.h"

// Starts the command line in the working folder with the show mode and waits,
// without handling window messages, until it has ended. Its exit code, or -1
// when it did not start or its end could not be waited for or read.
i32 RunAndWait(Text commandLine, const Text& folder, int showMode);

// Runs a command setting: its program resolved against the folder and started
// in its own folder (see SplitCommand and ProgramFolder). wait: as a process,
// waited for until it ends; otherwise opened by the shell, which takes
// documents and addresses too, without waiting.
void RunCommand(HWND owner, const Text& command, const Text& folder, bool wait);

// Runs the command from the private folder it was unpacked to, with the owner
// window minimised meanwhile, then removes the folder and everything in it
// without following the links inside.
void RunFromTempFolder(HWND owner, TPrivateFolder& folder, const Text& command);

// Opens a program, document or address with the shell verb "open": as the
// user, through the desktop's shell, unless the package asks for elevated
// starts (postinstall/start_rights.h).
void ShellOpen(HWND owner, const Text& file, const Text& parameters, const Text& folder);
