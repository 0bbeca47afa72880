// How an uninstallation ended, as the uninstaller's exit code tells it.
#pragma once

enum {
  kUninstallDone = 0,        // everything the log lists is gone (some of it, maybe, at the next restart)
  kUninstallCancelled = 1,   // the user said No
  kUninstallIncomplete = 2,  // something could not be removed (the report lists it)
  kUninstallRefused = 3,     // no log, no log of an installation, or a log that names protected places
  kUninstallRestartNeeded = 3010,  // removed, but files in use go only at the next restart
};
