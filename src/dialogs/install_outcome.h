// How the installation ended, as the program's exit code tells it.
#pragma once
#include "common/types.h"

enum : i32 {
  kExitInstalled = 0,
  kExitCancelled = 1,  // the user cancelled or declined the agreement
  kExitFailed = 2,     // files failed, or the archive could not be read
  kExitRefused = 3,    // this Windows version is not one the package allows
  // Installed, but a file in use is replaced only at the next restart: the
  // value deployment tools know as "restart required".
  kExitRestartNeeded = 3010,
};
