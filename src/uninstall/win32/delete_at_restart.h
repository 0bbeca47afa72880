// Removing a file or an empty folder at the next restart: the deletion form of
// the installer's replacement at restart.
#pragma once
#include "common/text.h"

// Windows 95/98/ME: a "NUL=short path" line in WININIT.INI's [Rename] section.
// NT family: a delayed delete; when the system refuses it, a batch file run
// once at the next logon erases the file (or removes the folder). False when
// nothing could be scheduled.
bool ScheduleDelete(const Text& path, bool isFolder);
