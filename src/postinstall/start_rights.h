// Whose rights a program started after the installation runs with.
#pragma once
#include "common/types.h"

// The bit of the settings' reserved value (version tail A) that the project
// file's StartElevated sets.
const i32 kStartElevatedBit = 1;

enum AfterInstallStart {
  StartAsUser,      // through the desktop's shell, as the user who started the setup
  StartWithSetup,   // by the setup itself, with its administrator rights
};

// waited: the installation waits for it to end (the post-install command with
// WaitForPostInstall, the temporary-run command); it is a step of the
// installation, keeps its rights, and only a process started here can be
// waited for. The program offered at the end, the document or address opened
// and a post-install command not waited for run as the user, unless the
// package asks for elevated starts.
AfterInstallStart ChooseStart(bool waited, i32 reservedValue);
