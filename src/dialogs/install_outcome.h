// How the installation ended, as the program's exit code tells it.
#pragma once
#include "common/types.h"

enum : i32 {
  kExitInstalled = 0,
  kExitCancelled = 1,  // the user cancelled or declined the agreement
  kExitFailed = 2,     // files failed, or the archive could not be read
  kExitRefused = 3,    // this Windows version is not one the package allows
};

// Starts as kExitFailed: a run that never reaches its end installed nothing.
extern i32 InstallExitCode;

// Set when the next-volume question was cancelled: the installation run ends
// the wizard with 2 as soon as the extraction has returned.
extern u8 EndWizardRequested;
