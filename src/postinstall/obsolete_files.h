// An upgrade removes what the earlier version installed and this version no
// longer ships, so that a dropped file does not stay on the disk, out of
// every log, for good.
#pragma once
#include "common/text.h"
#include "postinstall/uninstall_log.h"

// Removes the earlier installation's obsolete files and folders: the [Files]
// paths its log marks <new> (it created them), that this installation's log
// does not name, and that lie below the destination folder. A file or
// folder is removed only as itself, never through a link in a folder above
// it; a folder only when it is empty. Whatever is gone (removed now or
// already missing) leaves the earlier log, so the merged log no longer
// names it. Returns the number of paths removed.
//
// Called once the files of this installation are in place: a failed or
// rolled-back installation never gets here, so it removes nothing.
i32 RemoveObsoleteFiles(const TUninstallLog& log, TUninstallLog& earlier, const Text& destination);
